// PersistentData: dirty flag, database commit hook and the page's copy to IndexedDB.
#include "host/web/PersistentData.h"

#include <emscripten.h>
#include <sqlite3.h>

#include "engine/platform/DataWrites.h"

namespace web {
namespace {

bool written = false;

void markWritten() {
    written = true;
}

// The commit hook runs just before a commit completes, so the copy waits for the end of the frame.
int onCommit(void*) {
    markWritten();
    return 0;
}

int hookConnection(sqlite3* db, const char**, const sqlite3_api_routines*) {
    sqlite3_commit_hook(db, onCommit, nullptr);
    return SQLITE_OK;
}

EM_JS(void, requestPageSync, (), { Module.popcombSync(); });

} // namespace

void PersistentData::install() {
    engine::DataWrites::setListener(markWritten);
    // Every connection opened from now on reports its commits.
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(hookConnection));
}

void PersistentData::syncIfWritten() {
    if (written)
        syncNow();
}

void PersistentData::syncNow() {
    written = false;
    requestPageSync();
}

} // namespace web
