#pragma once

#include "qx/kfe/UniqueResource.h"

#include <expat.h>

namespace qx::px::xml {

// Sole owner of one expat parser, for every reader of XML in the module. Its callbacks never
// let an exception through: they catch, record it and call XML_StopParser, and the caller turns
// the record into its result after XML_Parse has returned.
using UniqueExpatParser = qx::kfe::UniqueResource<XML_Parser, &XML_ParserFree>;

} // namespace qx::px::xml
