/*
 * Temparix adapter plug-ins: the one contract between the program and a
 * shared library that drives the clock from special hardware.
 *
 * An adapter exports one function, "Start", with C linkage. The program
 * loads the library named in its settings (the page "PlugIn DLL") and calls
 *
 *     Start(profile, 0, callback)
 *
 * on its main thread:
 *   - profile: the active profile's number as decimal text, "" for profile 0;
 *     never NULL when starting. The text stays valid until the stop request.
 *   - reserved: always 0.
 *   - callback: where the adapter sends its commands.
 * A negative result is a failure the program reports; zero or more is
 * success. Either way the adapter counts as started and gets the stop
 * request later.
 *
 * The stop request is the same function called with three zeros:
 *
 *     Start(NULL, 0, NULL)
 *
 * when the adapter is replaced or reloaded, and when the program ends. Its
 * result is ignored. It must return only when no thread of the adapter will
 * call the callback or run code of the library again: the program may unload
 * the library right after it returns.
 *
 * The callback, callback(info, code):
 *   - code: TEMPARIX_CMD_START, _STOP, _RESET or _LAP. Start acts only while
 *     the clock stands and Stop only while it runs; reset never asks for a
 *     preset; lap takes a lap time. Other codes do nothing and return 0.
 *   - info: passed through, never read; by convention a text describing the
 *     event, or 0.
 *   - returns non-zero when the command was queued, 0 when it was not (the
 *     queue is full or the program is ending).
 * It may be called from any thread of the adapter, also from inside Start,
 * but not from a signal handler. It only queues: the commands run later on
 * the program's main thread, each once, in the order they were accepted, and
 * each acts as of the moment its callback accepted it (a lap gets the time of
 * its callback, however busy the program is). Once the callback has returned
 * non-zero, the command is in the program's journal: a program killed right
 * after still runs it when its session is restored.
 */
#ifndef TEMPARIX_ADAPTER_H
#define TEMPARIX_ADAPTER_H

#include <stdint.h>

#ifdef _WIN32
#define TEMPARIX_ADAPTER_CALL __stdcall
#define TEMPARIX_CALLBACK_CALL __cdecl
#define TEMPARIX_ADAPTER_EXPORT __declspec(dllexport)
#else
#define TEMPARIX_ADAPTER_CALL
#define TEMPARIX_CALLBACK_CALL
#define TEMPARIX_ADAPTER_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef int32_t(TEMPARIX_CALLBACK_CALL* TemparixAdapterCallback)(intptr_t info, int32_t code);

enum {
    TEMPARIX_CMD_START = -1,
    TEMPARIX_CMD_STOP = -2,
    TEMPARIX_CMD_RESET = -3,
    TEMPARIX_CMD_LAP = -4
};

/* What an adapter exports. The program itself only looks the name up. */
TEMPARIX_ADAPTER_EXPORT int32_t TEMPARIX_ADAPTER_CALL Start(const char* profile, intptr_t reserved,
                                                            TemparixAdapterCallback callback);

typedef int32_t(TEMPARIX_ADAPTER_CALL* TemparixAdapterStart)(const char* profile, intptr_t reserved,
                                                             TemparixAdapterCallback callback);

#ifdef __cplusplus
}
#endif

#endif /* TEMPARIX_ADAPTER_H */
