#include "session/livetokens.h"

#include <QRandomGenerator>
#include <array>

namespace temparix {

QByteArray NewLiveToken() {
    std::array<quint32, 6> words{};
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    const QByteArray raw(reinterpret_cast<const char*>(words.data()),
                         static_cast<qsizetype>(words.size() * sizeof(quint32)));
    return raw.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

bool SameLiveToken(const QByteArray& given, const QByteArray& expected) {
    if (expected.isEmpty()) return false;
    // Every byte of the expected token is looked at whatever the given one
    // holds; a length difference counts as a difference, not as a shortcut.
    unsigned difference = given.size() == expected.size() ? 0u : 1u;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const char g = i < given.size() ? given[i] : 0;
        difference |= static_cast<unsigned char>(g ^ expected[i]);
    }
    return difference == 0;
}

}  // namespace temparix
