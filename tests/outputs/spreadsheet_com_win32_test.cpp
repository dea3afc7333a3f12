// The spreadsheet over COM on Windows, against a stand-in for the running
// spreadsheet program: an object of the program's class in the running
// object table (made on a thread of its own, in the process's free-threaded
// apartment), with the workbook, sheet, cells, values and selection the
// entries use. And without one: "Excel ist nicht aktiv!".

#include <windows.h>
// After windows.h:
#include <oleauto.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "outputs/spreadsheet.h"

namespace temparix::test {
namespace {

// The class of "Excel.Application", as the program registers it.
constexpr wchar_t kClass[] = L"{00024500-0000-0000-C000-000000000046}";

// An IDispatch whose members are a table of names and what they do.
class Fake final : public IDispatch {
  public:
    using Member = std::function<HRESULT(WORD kind, DISPPARAMS* parameters, VARIANT* result)>;
    void Add(const wchar_t* name, Member member) {
        names_.push_back(name);
        members_.push_back(std::move(member));
    }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (iid == IID_IUnknown || iid == IID_IDispatch) {
            *out = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID,
                                            DISPID* ids) override {
        for (UINT n = 0; n < count; ++n) {
            ids[n] = DISPID_UNKNOWN;
            for (size_t i = 0; i < names_.size(); ++i)
                if (_wcsicmp(names_[i].c_str(), names[n]) == 0) ids[n] = static_cast<DISPID>(i + 1);
            if (ids[n] == DISPID_UNKNOWN) return DISP_E_UNKNOWNNAME;
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD kind, DISPPARAMS* parameters,
                                     VARIANT* result, EXCEPINFO*, UINT*) override {
        if (id < 1 || id > static_cast<DISPID>(members_.size())) return DISP_E_MEMBERNOTFOUND;
        return members_[id - 1](kind, parameters, result);
    }

  private:
    std::atomic<ULONG> references_{1};
    std::vector<std::wstring> names_;
    std::vector<Member> members_;
};

HRESULT Give(IDispatch* object, VARIANT* result) {
    if (!result) return S_OK;
    VariantInit(result);
    result->vt = VT_DISPATCH;
    result->pdispVal = object;  // the reference the caller takes over
    return S_OK;
}

// The spreadsheet: one sheet of values and the selected cell.
struct Sheet {
    std::mutex mutex;
    std::condition_variable changed;
    std::map<std::pair<int, int>, double> values;
    std::pair<int, int> active{3, 2};
    int selects = 0;
    bool hanging = false;  // a value put waits until this is false again
    bool held = false;     // one is waiting now
};

IDispatch* MakeCell(Sheet& sheet, int row, int column) {
    auto* cell = new Fake;
    cell->Add(L"Value", [&sheet, row, column](WORD kind, DISPPARAMS* p, VARIANT*) {
        if (!(kind & DISPATCH_PROPERTYPUT) || p->cArgs != 1 || p->rgvarg[0].vt != VT_R8)
            return DISP_E_TYPEMISMATCH;
        std::unique_lock<std::mutex> lock(sheet.mutex);
        sheet.held = sheet.hanging;
        sheet.changed.notify_all();
        sheet.changed.wait(lock, [&sheet] { return !sheet.hanging; });
        sheet.held = false;
        sheet.values[{row, column}] = p->rgvarg[0].dblVal;
        return S_OK;
    });
    for (auto [name, n] : {std::pair{L"Row", row}, std::pair{L"Column", column}})
        cell->Add(name, [n = n](WORD, DISPPARAMS*, VARIANT* result) {
            VariantInit(result);
            result->vt = VT_I4;
            result->lVal = n;
            return S_OK;
        });
    cell->Add(L"Select", [&sheet, row, column](WORD, DISPPARAMS*, VARIANT*) {
        std::lock_guard<std::mutex> lock(sheet.mutex);
        sheet.active = {row, column};
        ++sheet.selects;
        return S_OK;
    });
    return cell;
}

IDispatch* MakeApplication(Sheet& sheet) {
    auto* app = new Fake;
    auto* worksheet = new Fake;
    worksheet->Add(L"Cells", [&sheet](WORD, DISPPARAMS* p, VARIANT* result) {
        if (p->cArgs != 2) return DISP_E_BADPARAMCOUNT;
        // Last to first: the column, then the row.
        return Give(MakeCell(sheet, p->rgvarg[1].lVal, p->rgvarg[0].lVal), result);
    });
    app->Add(L"ActiveWorkbook",
             [](WORD, DISPPARAMS*, VARIANT* result) { return Give(new Fake, result); });
    app->Add(L"ActiveSheet", [worksheet](WORD, DISPPARAMS*, VARIANT* result) {
        worksheet->AddRef();
        return Give(worksheet, result);
    });
    for (const wchar_t* name : {L"Selection", L"ActiveCell"})
        app->Add(name, [&sheet](WORD, DISPPARAMS*, VARIANT* result) {
            std::lock_guard<std::mutex> lock(sheet.mutex);
            return Give(MakeCell(sheet, sheet.active.first, sheet.active.second), result);
        });
    return app;
}

// The program's class registered (as its installation does), and the
// stand-in running on a thread of its own until the test ends.
class RunningProgram {
  public:
    explicit RunningProgram(Sheet& sheet) {
        RegSetKeyValueW(HKEY_CLASSES_ROOT, L"Excel.Application\\CLSID", nullptr, REG_SZ, kClass,
                        sizeof kClass);
        thread_ = std::thread([this, &sheet] {
            CoInitializeEx(nullptr, COINIT_MULTITHREADED);
            CLSID program{};
            CLSIDFromString(kClass, &program);
            IDispatch* app = MakeApplication(sheet);
            DWORD cookie = 0;
            const HRESULT hr = RegisterActiveObject(app, program, ACTIVEOBJECT_STRONG, &cookie);
            app->Release();
            {
                std::unique_lock<std::mutex> lock(mutex_);
                registered_ = SUCCEEDED(hr);
                ready_ = true;
                changed_.notify_all();
                changed_.wait(lock, [this] { return ending_; });
            }
            if (SUCCEEDED(hr)) RevokeActiveObject(cookie, nullptr);
            CoUninitialize();
        });
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return ready_; });
    }
    ~RunningProgram() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            ending_ = true;
        }
        changed_.notify_all();
        thread_.join();
        RegDeleteTreeW(HKEY_CLASSES_ROOT, L"Excel.Application");
    }
    bool registered() const { return registered_; }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool ready_ = false, ending_ = false, registered_ = false;
    std::thread thread_;
};

struct Rig {
    std::vector<std::string> log, boxes;
    std::mutex mutex;
    std::vector<std::function<void()>> posted;
    std::vector<std::function<void()>> limits;  // the entries' time limits, passed by hand
    Spreadsheet sheet{{[this](const std::string& l) { log.push_back(l); },
                       [this](const std::string& b) { boxes.push_back(b); },
                       [this](std::function<void()> work) {
                           std::lock_guard<std::mutex> lock(mutex);
                           posted.push_back(std::move(work));
                       },
                       [this](std::chrono::milliseconds, std::function<void()> work) {
                           limits.push_back(std::move(work));
                       }},
                      [] { return Spreadsheet::LoadBackend(""); },
                      std::chrono::seconds(10)};
    // Runs what the entries' thread posts until every entry is reported.
    bool Settle() {
        for (int i = 0; i < 2000 && !sheet.settled(); ++i) {
            std::vector<std::function<void()>> now;
            {
                std::lock_guard<std::mutex> lock(mutex);
                now.swap(posted);
            }
            for (auto& work : now) work();
            QTest::qWait(5);
        }
        return sheet.settled();
    }
    void PassLimits() {
        auto due = std::move(limits);
        limits.clear();
        for (auto& work : due) work();
    }
};

TEST(SpreadsheetComTest, EntriesGoIntoTheRunningProgramsActiveCellAndMoveTheCursor) {
    Sheet sheet;
    RunningProgram program(sheet);
    ASSERT_TRUE(program.registered());
    Rig rig;
    const CursorRule rule{.stopMove = 1, .lapMove = 5, .newLineAtFinalLap = false};  // down; right
    rig.sheet.EnterTime(3723.5, false, false, rule);
    rig.sheet.EnterTime(90, true, true, rule);
    ASSERT_TRUE(rig.Settle());
    ASSERT_TRUE(rig.boxes.empty()) << rig.boxes.front() << "\n"
                                   << rig.log.back();  // said with the box
    std::lock_guard<std::mutex> lock(sheet.mutex);
    // The number itself, the fraction of a day, at the active cell; the
    // stop's entry moved down a row, the lap's then right a column.
    EXPECT_DOUBLE_EQ(sheet.values[std::make_pair(3, 2)], 3723.5 / 86400);
    EXPECT_DOUBLE_EQ(sheet.values[std::make_pair(4, 2)], 90.0 / 86400);
    EXPECT_EQ(sheet.active, std::make_pair(4, 3));
    EXPECT_EQ(sheet.selects, 2);
    EXPECT_NE(
        std::find(rig.log.begin(), rig.log.end(), "InsertIntoExcel: cursor to row 4, column 2"),
        rig.log.end());
}

TEST(SpreadsheetComTest, AProgramThatHangsIsReportedAfterTheLimitAndTheClockNeverWaits) {
    Sheet sheet;
    RunningProgram program(sheet);
    ASSERT_TRUE(program.registered());
    Rig rig;
    rig.sheet.EnterTime(1, false, false, CursorRule{});
    ASSERT_TRUE(rig.Settle());
    ASSERT_TRUE(rig.boxes.empty());
    {
        std::lock_guard<std::mutex> lock(sheet.mutex);
        sheet.hanging = true;
    }
    rig.sheet.EnterTime(2, false, false, CursorRule{});  // returns while the program hangs
    {
        std::unique_lock<std::mutex> lock(sheet.mutex);
        ASSERT_TRUE(sheet.changed.wait_for(lock, std::chrono::seconds(60), [&] {
            return sheet.held;
        })) << "the entry never reached the program";
    }
    EXPECT_TRUE(rig.boxes.empty()) << "said before its limit";
    rig.PassLimits();
    EXPECT_EQ(rig.boxes, std::vector<std::string>{"Excel antwortet nicht!"});
    {
        std::lock_guard<std::mutex> lock(sheet.mutex);
        sheet.hanging = false;
    }
    sheet.changed.notify_all();
}

TEST(SpreadsheetComTest, WithoutTheProgramRunningTheEntrySaysSo) {
    Rig rig;
    rig.sheet.EnterTime(12, false, false, CursorRule{});
    ASSERT_TRUE(rig.Settle());
    EXPECT_EQ(rig.boxes, std::vector<std::string>{"Excel ist nicht aktiv!"});
}

}  // namespace
}  // namespace temparix::test
