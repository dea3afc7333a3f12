#pragma once

#include <random>
#include <string>

namespace temparix::test {

// A few random edits of a valid input: bytes changed, cut out, put in, or the
// rest cut off. The same seed gives the same inputs on every run.
inline std::string Mutate(std::string bytes, std::mt19937& random) {
    std::uniform_int_distribution<int> kind(0, 3), byte(0, 255);
    const int edits = 1 + static_cast<int>(random() % 8);
    for (int e = 0; e < edits && !bytes.empty(); ++e) {
        const size_t at = random() % bytes.size();
        switch (kind(random)) {
            case 0:
                bytes[at] = static_cast<char>(byte(random));
                break;
            case 1:
                bytes.erase(at, 1 + random() % 16);
                break;
            case 2:
                bytes.insert(at, std::string(1 + random() % 16, static_cast<char>(byte(random))));
                break;
            default:
                bytes.resize(at);
                break;
        }
    }
    return bytes;
}

}  // namespace temparix::test
