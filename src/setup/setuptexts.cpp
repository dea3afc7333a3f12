/*
 * Supplies the agreement texts and breaks them into lines for display. AgreementText picks an
 * entry from a fixed table, and AgreementLines turns its CR LF line ends into single "\n"
 * separators while keeping the blank lines between paragraphs.
 */
#include "setup/setuptexts.h"

namespace temparix::setup {

std::string AgreementText(int agreement, bool english) {
    // Our own terms for agreement 3; the other entries are empty.
    static const char* const kTable[32] = {
        nullptr,
        nullptr,
        "Lizenzvereinbarung für Temparix\r\n"
        "\r\n"
        "Temparix darf auf beliebig vielen Rechnern installiert und benutzt werden, privat wie "
        "beruflich. Sie dürfen das Installationsprogramm unverändert weitergeben.\r\n"
        "\r\n"
        "Temparix wird ohne Gewähr geliefert. Die Entwickler haften nicht für Schäden, die aus der "
        "Benutzung entstehen, soweit das Gesetz es zulässt. Für Zeitmessungen, von denen viel "
        "abhängt, prüfen Sie bitte vorher, ob Temparix Ihren Anforderungen genügt.\r\n",
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        "License agreement for Temparix\r\n"
        "\r\n"
        "You may install and use Temparix on any number of computers, privately and at work. You "
        "may pass the installer on unchanged.\r\n"
        "\r\n"
        "Temparix comes without warranty. As far as the law allows, its developers are not liable "
        "for damage arising from its use. Where much depends on a measurement, please check first "
        "that Temparix meets your needs.\r\n",
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr};
    // Agreement 3 gives index 2 in German and 18 in English. Agreement 0 in German gives -1, which
    // the range check turns into an empty text.
    const int index = agreement - 1 + (english ? 16 : 0);
    if (index < 0 || index >= 32 || !kTable[index]) return "";
    return kTable[index];
}

std::string AgreementLines(const std::string& text) {
    std::string out;
    // A flag and not a test for empty output, since the first line may itself be empty and still
    // needs a separator after it.
    bool first = true;
    auto line = [&](const std::string& l) {
        if (!first) out += '\n';
        out += l;
        first = false;
    };
    size_t i = 0;
    while (i < text.size()) {
        // Bytes are compared as unsigned, or the UTF-8 bytes of an umlaut could be negative and
        // count as control characters.
        std::string run;
        while (i < text.size() && static_cast<unsigned char>(text[i]) >= 0x20) run += text[i++];
        if (!run.empty()) line(run);
        while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x20) {
            // For "A\r\n\r\nB" only the first LF has a CR after it, so one empty line is added and
            // the result is "A\n\nB"; a single "\r\n" adds none.
            if (i + 1 < text.size() && text[i + 1] == '\r') line("");
            ++i;
        }
    }
    return out;
}

}  // namespace temparix::setup
