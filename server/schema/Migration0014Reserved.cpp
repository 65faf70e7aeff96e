#include "server/schema/Schema.h"

namespace server::schema {

// Number 14 belongs to a change made on another branch; this stand-in keeps
// the versions without a gap here and goes when that change is merged.
Migration migration0014Reserved() {
    return {14, "Reserved", {}};
}

} // namespace server::schema
