// What the document relies on of connectors and of the data-bound box items
// stands declared before those kinds exist.

#include "items/geometry/base_link.h"
#include "items/geometry/base_nutri.h"
#include "items/geometry/base_package.h"
#include "items/geometry/base_rank.h"

#include <type_traits>

static_assert(std::is_base_of_v<TKVNBaseItem, TKVNBaseLink>);
static_assert(std::is_abstract_v<TKVNBaseLink>);
static_assert(std::is_base_of_v<TKVN2DItem, TKVNBaseNutri> && std::is_base_of_v<IZORData, TKVNBaseNutri>);
static_assert(std::is_base_of_v<TKVN2DItem, TKVNBaseRank> && std::is_base_of_v<IZORData, TKVNBaseRank>);
static_assert(std::is_base_of_v<TKVN2DItem, TKVNBasePackage> && std::is_base_of_v<IZORData, TKVNBasePackage>);
