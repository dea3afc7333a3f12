// The journal reader. The input is a journal file as a crash may leave it.
// Properties: the records read encode again to exactly the bytes they came
// from (no record is read other than as written), reading stops nowhere but
// at damage or the end, and a snapshot of what the records describe reads
// back as the same session.

#include <cstdint>
#include <string>
#include <string_view>

#include "fuzzcheck.h"
#include "journal/journal.h"

using namespace temparix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const JournalRead read = ReadJournal(bytes);
    FUZZ_CHECK(read.validBytes <= size, "valid prefix beyond the input");
    std::string again;
    for (const JournalRecord& r : read.records) again += EncodeJournalRecord(r);
    FUZZ_CHECK(again == bytes.substr(0, read.validBytes), "records encode to other bytes");
    FUZZ_CHECK(read.validBytes == size || !read.damage.empty() ||
                   bytes.substr(read.validBytes).find_first_not_of('\0') == std::string::npos,
               "stopped early without a reason");

    const JournalState state = FoldJournal(read.records);
    if (!state.begun) return 0;
    const JournalState snapshot =
        FoldJournal(ReadJournal([&] {
                        std::string out;
                        for (const JournalRecord& r : SnapshotRecords(state))
                            out += EncodeJournalRecord(r);
                        return out;
                    }())
                        .records);
    FUZZ_CHECK(snapshot.begun && snapshot.laps == state.laps, "the snapshot lost laps");
    FUZZ_CHECK(snapshot.pending.size() == state.pending.size(), "the snapshot lost commands");
    FUZZ_CHECK(snapshot.profile.substr(0, kJournalLongestText) ==
                   state.profile.substr(0, kJournalLongestText),
               "the snapshot changed the profile");
    return 0;
}
