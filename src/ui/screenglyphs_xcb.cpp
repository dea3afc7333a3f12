/*
 * Keeps one server pixmap per character and paints the clock by copying them into its window over
 * Qt's own XCB connection. A paint runs Begin, then Fill and Draw, then End, which flushes the
 * requests. The first Begin on a suitable window also makes the two drawing contexts, and Put
 * refuses until they exist, so Begin has to succeed before pictures can be stored. Suits waits for
 * server replies and remembers its answer per window, which keeps later paints free of that wait.
 */
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#include <QGuiApplication>
#include <QHash>

#include <algorithm>
#include <cstdlib>

#include "ui/screenglyphs.h"

namespace temparix {
namespace {

// The pictures live in server pixmaps of the window's depth; only the common
// true-colour layout is taken (24 bits in 32-bit pixels, red highest), the
// layout of QImage::Format_RGB32, so a picture goes up as it is.
class XcbGlyphs final : public ScreenGlyphs {
  public:
    explicit XcbGlyphs(xcb_connection_t* c) : c_(c) {
        const xcb_setup_t* setup = xcb_get_setup(c_);
        bool pixels32 = false;
        for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem; xcb_format_next(&it))
            if (it.data->depth == 24) pixels32 = it.data->bits_per_pixel == 32;
        const bool lsb = setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;
        // Image bytes are sent as they lie in memory, so the server's byte order must equal this
        // machine's.
        layoutOk_ = pixels32 && lsb == (Q_BYTE_ORDER == Q_LITTLE_ENDIAN);
        // The length comes in units of four bytes: 65535 means 262140 bytes.
        maxRequest_ = static_cast<size_t>(xcb_get_maximum_request_length(c_)) * 4;
    }

    ~XcbGlyphs() override {
        Clear();
        if (gc_) xcb_free_gc(c_, gc_);
        if (putGc_) xcb_free_gc(c_, putGc_);
        // xcb buffers requests and the connection stays open after this object, so the frees are
        // pushed out now. The connection must still be valid here.
        xcb_flush(c_);
    }

    void Clear() override {
        for (const Picture& p : pictures_) xcb_free_pixmap(c_, p.pixmap);
        pictures_.clear();
    }

    bool Has(QChar c) const override { return pictures_.contains(c); }

    bool Put(QChar c, const QImage& picture) override {
        // gc_ is zero until Suits has accepted a window; root_, which the pixmap is created on, is
        // set at the same moment.
        if (!gc_ || picture.isNull()) return false;
        const QImage image = picture.convertToFormat(QImage::Format_RGB32);
        const int w = image.width(), h = image.height();
        const size_t row = static_cast<size_t>(image.bytesPerLine());
        // Leaves 64 bytes of the request for its header.
        const size_t room = maxRequest_ > 64 ? maxRequest_ - 64 : 0;
        // At least one row must fit, or `band` would be 0 and the loop below would not end.
        if (w <= 0 || h <= 0 || w > 32767 || h > 32767 || room < row) return false;
        Picture p{xcb_generate_id(c_), w, h};
        xcb_create_pixmap(c_, 24, p.pixmap, root_, w, h);
        // A large clock's pictures exceed one request: send them in bands of rows.
        const int band = static_cast<int>(std::min<size_t>(room / row, h));
        // With 262076 bytes of room, a 400 x 300 picture has 1600-byte rows, so it goes up as 163
        // rows and then 137.
        for (int y = 0; y < h; y += band) {
            const int rows = std::min(band, h - y);
            xcb_put_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, p.pixmap, putGc_, w, rows, 0, y, 0, 24,
                          static_cast<uint32_t>(row * rows), image.constScanLine(y));
        }
        // The insert overwrites the old entry and its id, so the old pixmap is freed first.
        if (auto old = pictures_.find(c); old != pictures_.end()) xcb_free_pixmap(c_, old->pixmap);
        pictures_.insert(c, p);
        return true;
    }

    bool Begin(WId window, const QRegion& clip) override {
        window_ = static_cast<xcb_window_t>(window);
        // Suits comes last because it may wait for the server; once it returns true, gc_ can be
        // used.
        if (!layoutOk_ || !window_ || !Suits(window_)) return false;
        std::vector<xcb_rectangle_t> rects;
        for (const QRect& r : clip) rects.push_back(Rect(r));
        // The clip stays on gc_ until the next Begin. With no rectangles at all, the server draws
        // nothing.
        xcb_set_clip_rectangles(c_, XCB_CLIP_ORDERING_UNSORTED, gc_, 0, 0,
                                static_cast<uint32_t>(rects.size()), rects.data());
        return true;
    }

    void Fill(const QRegion& area, const QColor& colour) override {
        if (area.isEmpty()) return;
        // Drops the alpha byte, leaving 0xRRGGBB, the layout TrueColourRgb checks for.
        const uint32_t pixel = colour.rgb() & 0xFFFFFF;
        xcb_change_gc(c_, gc_, XCB_GC_FOREGROUND, &pixel);
        std::vector<xcb_rectangle_t> rects;
        for (const QRect& r : area) rects.push_back(Rect(r));
        xcb_poly_fill_rectangle(c_, window_, gc_, static_cast<uint32_t>(rects.size()),
                                rects.data());
    }

    void Draw(QChar c, QPoint at) override {
        auto it = pictures_.constFind(c);
        // A character without a picture is skipped silently, so the caller must Put it beforehand.
        if (it == pictures_.constEnd()) return;
        xcb_copy_area(c_, it->pixmap, window_, gc_, 0, 0, static_cast<int16_t>(at.x()),
                      static_cast<int16_t>(at.y()), static_cast<uint16_t>(it->width),
                      static_cast<uint16_t>(it->height));
    }

    void End() override { xcb_flush(c_); }

  private:
    struct Picture {
        xcb_pixmap_t pixmap;
        int width;
        int height;
    };

    static xcb_rectangle_t Rect(const QRect& r) {
        return {static_cast<int16_t>(r.x()), static_cast<int16_t>(r.y()),
                static_cast<uint16_t>(r.width()), static_cast<uint16_t>(r.height())};
    }

    // Asks the server once per window whether it is a 24-bit true-colour
    // window with the picture layout; makes the drawing context on its root.
    bool Suits(xcb_window_t window) {
        // Refusals are remembered too, so an unsuitable window is not asked about again.
        if (auto known = suits_.constFind(window); known != suits_.constEnd()) return *known;
        bool ok = false;
        // A failed request gives a null reply, and `ok` then stays false.
        xcb_get_geometry_reply_t* geometry =
            xcb_get_geometry_reply(c_, xcb_get_geometry(c_, window), nullptr);
        xcb_get_window_attributes_reply_t* attributes =
            xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, window), nullptr);
        if (geometry && attributes && geometry->depth == 24) {
            ok = TrueColourRgb(geometry->root, attributes->visual);
            // True for the first accepted window and for one on another screen. Contexts and
            // pixmaps belong to a screen, so the old ones are dropped and the pictures must be Put
            // again.
            if (ok && geometry->root != root_) {
                if (gc_) xcb_free_gc(c_, gc_);
                if (putGc_) xcb_free_gc(c_, putGc_);
                Clear();
                root_ = geometry->root;
                // One context draws on the window, clipped to the paint; the
                // other fills the pictures, unclipped.
                const uint32_t noExposures = 0;
                gc_ = xcb_generate_id(c_);
                // Without this, each copy from a pixmap would send an exposure event back on Qt's
                // connection.
                xcb_create_gc(c_, gc_, root_, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
                putGc_ = xcb_generate_id(c_);
                xcb_create_gc(c_, putGc_, root_, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
            }
        }
        // xcb replies are malloc'd and belong to the caller; free() accepts null.
        std::free(geometry);
        std::free(attributes);
        suits_.insert(window, ok);
        return ok;
    }

    // Finds the visual under its screen and depth 24; the masks must match the pixels of
    // QImage::Format_RGB32.
    bool TrueColourRgb(xcb_window_t root, xcb_visualid_t visual) const {
        for (auto s = xcb_setup_roots_iterator(xcb_get_setup(c_)); s.rem; xcb_screen_next(&s)) {
            if (s.data->root != root) continue;
            for (auto d = xcb_screen_allowed_depths_iterator(s.data); d.rem; xcb_depth_next(&d)) {
                if (d.data->depth != 24) continue;
                for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
                    if (v.data->visual_id == visual)
                        return v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR &&
                               v.data->red_mask == 0xFF0000 && v.data->green_mask == 0xFF00 &&
                               v.data->blue_mask == 0xFF;
            }
        }
        return false;
    }

    xcb_connection_t* c_;
    bool layoutOk_ = false;
    size_t maxRequest_ = 0;
    xcb_window_t root_ = 0;
    xcb_gcontext_t gc_ = 0;
    xcb_gcontext_t putGc_ = 0;
    xcb_window_t window_ = 0;
    QHash<xcb_window_t, bool> suits_;
    QHash<QChar, Picture> pictures_;
};

}  // namespace

std::unique_ptr<ScreenGlyphs> ScreenGlyphs::Create() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection()) return nullptr;
    // The connection remains Qt's; the glyphs borrow it and do not close it.
    return std::make_unique<XcbGlyphs>(x11->connection());
}

void SendDisplayRequests() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
    // Flushing writes the buffered requests out without waiting for the server to carry them out.
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        if (x11->connection()) xcb_flush(x11->connection());
}

}  // namespace temparix
