#pragma once

#include "platform/assets/TypeInfo.h"

// Makes a test's own component type available to the scenes it authors. The suites of one
// binary share the registry, so only the first call registers it.
template <class T>
void RegisterTestType() {
    engine::TypeRegistry& registry = engine::TypeRegistry::Instance();
    if (!registry.Find(engine::TypeInfo::Of<T>().Name())) registry.Add<T>();
}
