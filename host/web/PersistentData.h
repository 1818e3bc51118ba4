// PersistentData: keeps the data root, an in-memory folder of the page, copied to the browser's
// persistent storage after each change.
#pragma once

namespace web {

// The page mounts the data root on IndexedDB and loads it before the game starts. Every file the
// engine replaces (preferences, leaderboard, first-run database copy) and every committed database
// transaction marks the data as written; the frame that wrote it ends with a copy to IndexedDB
// (FS.syncfs), and going to the background copies at once. The page coalesces copies that overlap.
class PersistentData {
public:
    static void install();
    // Copies to persistent storage when anything was written since the last copy.
    static void syncIfWritten();
    static void syncNow();
};

} // namespace web
