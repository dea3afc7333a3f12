// The spreadsheet backend on Windows: the running spreadsheet program found
// by its class ("Excel.Application", GetActiveObject) and driven late-bound
// through IDispatch: its active workbook, sheet, selection and cell, the
// cell's value, row and column, and a cell of the sheet selected. Every
// entry runs on the spreadsheet's own thread (never the clock's); the
// objects are let go at the end of each entry.

#include <windows.h>
// After windows.h:
#include <oleauto.h>

#include <filesystem>
#include <vector>

#include "outputs/spreadsheet.h"
#include "platform/comheld_win32.h"
#include "platform/files.h"
#include "platform/systemtext.h"

namespace temparix {
namespace {

// One late-bound call: a property read (`kind` DISPATCH_PROPERTYGET, with
// `arguments` for an indexed one), written, or a method; `result` may be null.
bool Call(IDispatch* on, const wchar_t* name, WORD kind, std::vector<VARIANT> arguments,
          VARIANT* result, std::string& error) {
    DISPID id = 0;
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    HRESULT hr = on->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    if (FAILED(hr)) {
        error = Utf8Of(std::filesystem::path(name)) + ": " + ResultText(hr);
        return false;
    }
    // Arguments go last to first.
    std::vector<VARIANT> reversed(arguments.rbegin(), arguments.rend());
    DISPID put = DISPID_PROPERTYPUT;
    DISPPARAMS parameters{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    if (kind == DISPATCH_PROPERTYPUT) {
        parameters.rgdispidNamedArgs = &put;
        parameters.cNamedArgs = 1;
    }
    if (result) VariantInit(result);
    EXCEPINFO exception{};
    hr = on->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, kind, &parameters, result, &exception,
                    nullptr);
    if (FAILED(hr)) {
        std::string detail = ResultText(hr);
        if (hr == DISP_E_EXCEPTION && exception.bstrDescription)
            detail = Utf8Of(std::filesystem::path(std::wstring(exception.bstrDescription)));
        SysFreeString(exception.bstrSource);
        SysFreeString(exception.bstrDescription);
        SysFreeString(exception.bstrHelpFile);
        error = Utf8Of(std::filesystem::path(name)) + ": " + detail;
        return false;
    }
    return true;
}

// A property that is an object.
bool Object(IDispatch* on, const wchar_t* name, Held<IDispatch>& into, std::string& error,
            std::vector<VARIANT> arguments = {}) {
    VARIANT value;
    if (!Call(on, name, DISPATCH_PROPERTYGET | DISPATCH_METHOD, std::move(arguments), &value,
              error))
        return false;
    if (value.vt != VT_DISPATCH || !value.pdispVal) {
        VariantClear(&value);
        error = Utf8Of(std::filesystem::path(name)) + ": none";
        return false;
    }
    into.Reset(value.pdispVal);  // the reference the variant held
    return true;
}

bool Number(IDispatch* on, const wchar_t* name, int& into, std::string& error) {
    VARIANT value;
    if (!Call(on, name, DISPATCH_PROPERTYGET, {}, &value, error)) return false;
    const HRESULT hr = VariantChangeType(&value, &value, 0, VT_I4);
    if (FAILED(hr)) {
        VariantClear(&value);
        error = Utf8Of(std::filesystem::path(name)) + ": " + ResultText(hr);
        return false;
    }
    into = value.lVal;
    return true;
}

VARIANT Int(int n) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = n;
    return v;
}

class ComSheetBackend final : public SheetBackend {
  public:
    ~ComSheetBackend() override {
        Release();
        if (initialised_) CoUninitialize();
    }

    bool Connect(std::string& error) override {
        // The entries' thread is an apartment of its own, for all entries.
        if (!initialised_) {
            const HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
            if (FAILED(hr)) {
                error = "CoInitializeEx: " + ResultText(hr);
                return false;
            }
            initialised_ = true;
        }
        CLSID program{};
        HRESULT hr = CLSIDFromProgID(L"Excel.Application", &program);
        if (FAILED(hr)) {
            error = "Excel.Application: " + ResultText(hr);
            return false;
        }
        Held<IUnknown> running;
        hr = GetActiveObject(program, nullptr, running.out());
        if (FAILED(hr)) {
            error = "GetActiveObject: " + ResultText(hr);
            return false;
        }
        hr = running.get()->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(app_.out()));
        if (FAILED(hr)) {
            error = "IDispatch: " + ResultText(hr);
            return false;
        }
        return true;
    }
    bool CurrentSpreadsheet(std::string& error) override {
        return Object(app_.get(), L"ActiveWorkbook", workbook_, error);
    }
    bool ActiveSheet(std::string& error) override {
        return Object(app_.get(), L"ActiveSheet", sheet_, error);
    }
    bool Selection(std::string& error) override {
        return Object(app_.get(), L"Selection", selection_, error);
    }
    bool ActiveCell(std::string& error) override {
        return Object(app_.get(), L"ActiveCell", cell_, error);
    }
    bool SetValue(double value, std::string& error) override {
        VARIANT v;
        VariantInit(&v);
        v.vt = VT_R8;
        v.dblVal = value;
        return Call(cell_.get(), L"Value", DISPATCH_PROPERTYPUT, {v}, nullptr, error);
    }
    bool Position(SheetCell& cell, std::string& error) override {
        return Number(cell_.get(), L"Row", cell.row, error) &&
               Number(cell_.get(), L"Column", cell.column, error);
    }
    bool Select(SheetCell cell, std::string& error) override {
        Held<IDispatch> target;
        return Object(sheet_.get(), L"Cells", target, error, {Int(cell.row), Int(cell.column)}) &&
               Call(target.get(), L"Select", DISPATCH_METHOD, {}, nullptr, error);
    }
    void Release() override {
        cell_.Reset();
        selection_.Reset();
        sheet_.Reset();
        workbook_.Reset();
        app_.Reset();
    }

  private:
    bool initialised_ = false;
    Held<IDispatch> app_, workbook_, sheet_, selection_, cell_;
};

}  // namespace

std::unique_ptr<SheetBackend> Spreadsheet::LoadBackend(const std::string&) {
    return std::make_unique<ComSheetBackend>();
}

}  // namespace temparix
