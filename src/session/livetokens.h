#pragma once

#include <QByteArray>

namespace temparix {

// A new access token: 24 bytes (192 bits) from the system's random source,
// written in base64url without padding (32 characters).
QByteArray NewLiveToken();

// Whether `given` is `expected`, in a time that does not depend on where
// they differ. An empty `expected` matches nothing.
bool SameLiveToken(const QByteArray& given, const QByteArray& expected);

}  // namespace temparix
