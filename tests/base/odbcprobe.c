// A stand-in ODBC driver that only records that it was loaded: a library's constructors run
// when the driver manager loads it, before any of its functions is asked for. Its first
// function, which the driver manager calls on every connection, records the same and fails,
// so every connection through it fails.
#include <stdio.h>
#include <stdlib.h>

static void recordLoad(void) {
    const char* marker = getenv("LEDGER_ODBC_PROBE_MARKER");
    if (!marker || !*marker)
        return;
    FILE* f = fopen(marker, "a");
    if (f) {
        fputs("loaded\n", f);
        fclose(f);
    }
}

__attribute__((constructor)) static void loaded(void) {
    recordLoad();
}

// SQLAllocHandle of the ODBC interface; -1 is SQL_ERROR.
short SQLAllocHandle(short handleType, void* input, void** output) {
    (void)handleType;
    (void)input;
    if (output)
        *output = 0;
    recordLoad();
    return -1;
}
