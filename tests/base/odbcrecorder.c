// A stand-in ODBC driver that writes down the connection text the driver manager hands it and
// refuses the connection: what a program's connection text becomes on its way through Qt's
// driver and the driver manager, seen where a real driver would read it.
#include <sql.h>
#include <sqlext.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static const char kRefusal[] = "the recording driver connects to nothing";

// One static object serves as every handle: the driver holds no state of its own.
static int g_handle;

SQLRETURN SQLAllocHandle(SQLSMALLINT type, SQLHANDLE input, SQLHANDLE* output) {
    (void)type;
    (void)input;
    if (output)
        *output = &g_handle;
    return SQL_SUCCESS;
}

SQLRETURN SQLFreeHandle(SQLSMALLINT type, SQLHANDLE handle) {
    (void)type;
    (void)handle;
    return SQL_SUCCESS;
}

SQLRETURN SQLSetEnvAttr(SQLHENV env, SQLINTEGER attribute, SQLPOINTER value, SQLINTEGER length) {
    (void)env;
    (void)attribute;
    (void)value;
    (void)length;
    return SQL_SUCCESS;
}

SQLRETURN SQLSetConnectAttr(SQLHDBC dbc, SQLINTEGER attribute, SQLPOINTER value,
                            SQLINTEGER length) {
    (void)dbc;
    (void)attribute;
    (void)value;
    (void)length;
    return SQL_SUCCESS;
}

// The text goes to the file LEDGER_ODBC_RECORDER_FILE names, one line per connection.
SQLRETURN SQLDriverConnect(SQLHDBC dbc, SQLHWND window, SQLCHAR* in, SQLSMALLINT inLength,
                           SQLCHAR* out, SQLSMALLINT outMax, SQLSMALLINT* outLength,
                           SQLUSMALLINT completion) {
    (void)dbc;
    (void)window;
    (void)out;
    (void)outMax;
    (void)completion;
    if (outLength)
        *outLength = 0;
    const char* file = getenv("LEDGER_ODBC_RECORDER_FILE");
    FILE* f = file && *file ? fopen(file, "a") : NULL;
    if (f) {
        // Qt's driver counts the text's closing zero in its length.
        const size_t n = inLength == SQL_NTS ? strlen((const char*)in)
                                             : strnlen((const char*)in, (size_t)inLength);
        fwrite(in, 1, n, f);
        fputc('\n', f);
        fclose(f);
    }
    return SQL_ERROR;
}

SQLRETURN SQLGetDiagRec(SQLSMALLINT type, SQLHANDLE handle, SQLSMALLINT record, SQLCHAR* state,
                        SQLINTEGER* native, SQLCHAR* text, SQLSMALLINT textMax,
                        SQLSMALLINT* textLength) {
    (void)type;
    (void)handle;
    if (record != 1)
        return SQL_NO_DATA;
    if (state)
        memcpy(state, "08001", 6);
    if (native)
        *native = 0;
    if (textLength)
        *textLength = (SQLSMALLINT)strlen(kRefusal);
    if (text && textMax > 0) {
        strncpy((char*)text, kRefusal, (size_t)textMax - 1);
        text[textMax - 1] = 0;
    }
    return SQL_SUCCESS;
}

SQLRETURN SQLDisconnect(SQLHDBC dbc) {
    (void)dbc;
    return SQL_SUCCESS;
}
