// DataWrites: tells the host that the player's data on disk has changed.
#pragma once

#include <functional>

namespace engine {

// A host whose files need an extra step to last (the browser copies its in-memory data folder to
// persistent storage) listens here. Files written through AtomicFile notify on success; other
// writers (the database) call notify() after each change.
class DataWrites {
public:
    using Listener = std::function<void()>;

    static void setListener(Listener listener);
    static void notify();
};

} // namespace engine
