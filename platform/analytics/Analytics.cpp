/*
 * Holds one current backend, a built-in local one until Use replaces it by address, so a
 * replacement must outlive its use.
 */
#include "platform/analytics/Analytics.h"

namespace engine {
namespace {

Analytics*& Current() {
    static LocalAnalytics local;
    static Analytics* current = &local;
    return current;
}

}  // namespace

Analytics& Analytics::Instance() {
    return *Current();
}

void Analytics::Use(Analytics& backend) {
    Current() = &backend;
}

}  // namespace engine
