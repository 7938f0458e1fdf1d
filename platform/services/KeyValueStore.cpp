/*
 * Gives the abstract key-value store its out-of-line virtual destructor.
 */
#include "platform/services/KeyValueStore.h"

namespace vx {

KeyValueStore::~KeyValueStore() = default;

}  // namespace vx
