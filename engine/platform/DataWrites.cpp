// DataWrites: the one listener for data written to disk.
#include "engine/platform/DataWrites.h"

#include <utility>

namespace engine {
namespace {

DataWrites::Listener& listener() {
    static DataWrites::Listener instance;
    return instance;
}

} // namespace

void DataWrites::setListener(Listener newListener) {
    listener() = std::move(newListener);
}

void DataWrites::notify() {
    if (listener())
        listener()();
}

} // namespace engine
