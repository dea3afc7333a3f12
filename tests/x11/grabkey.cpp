/* Another X client holding a key combination on the root window, as a
 * desktop's own shortcut would: grabkey KEYSYM MODMASK (numbers, 0x for
 * hex), until killed. Prints "grabbed", then "press" for each press. */
#include <unistd.h>
#include <xcb/xcb.h>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) return 1;
    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_setup_t* setup = xcb_get_setup(c);
    xcb_get_keyboard_mapping_reply_t* map = xcb_get_keyboard_mapping_reply(
        c,
        xcb_get_keyboard_mapping(c, setup->min_keycode,
                                 setup->max_keycode - setup->min_keycode + 1),
        nullptr);
    const xcb_keysym_t wanted = (xcb_keysym_t)strtoul(argv[1], nullptr, 0);
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
    xcb_keycode_t keycode = 0;
    for (int i = 0; i < xcb_get_keyboard_mapping_keysyms_length(map) && !keycode; ++i)
        if (syms[i] == wanted)
            keycode = (xcb_keycode_t)(setup->min_keycode + i / map->keysyms_per_keycode);
    free(map);
    if (!keycode) return 4;
    /* With and without CapsLock and NumLock (Mod2), as desktops do. */
    const uint16_t mask = (uint16_t)atoi(argv[2]);
    const uint16_t variants[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2,
                                 XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};
    for (uint16_t locks : variants) {
        xcb_generic_error_t* e =
            xcb_request_check(c, xcb_grab_key_checked(c, 1, root, (uint16_t)(mask | locks), keycode,
                                                      XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        if (e) return 3;
    }
    printf("grabbed\n");
    fflush(stdout);
    /* Counts the presses it gets, one line each. */
    xcb_generic_event_t* ev;
    while ((ev = xcb_wait_for_event(c))) {
        if ((ev->response_type & ~0x80) == XCB_KEY_PRESS) {
            printf("press\n");
            fflush(stdout);
        }
        free(ev);
    }
    return 0;
}
