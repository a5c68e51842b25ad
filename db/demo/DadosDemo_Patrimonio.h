// The demo municipality's assets, written by the demo generator inside its transaction once
// the entities, units and creditors are there.
#pragma once

#include "FbDatabase.h"

namespace demo {

void GeraPatrimonio(fb::Transaction &tx, int ano, int escala);

}  // namespace demo
