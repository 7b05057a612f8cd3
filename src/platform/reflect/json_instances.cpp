// The one compiled copy of the JSON value type and its helpers (see json.h).
#include "platform/reflect/json.h"

template class nlohmann::basic_json<>;
template class nlohmann::detail::serializer<nlohmann::json>;
template class nlohmann::detail::iter_impl<const nlohmann::json>;
