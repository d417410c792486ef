#include "galaxy/galaxy_list_blocks.h"

#include "engine/field_io.h"
#include "engine/field_lists.h"

void SaveDebrisList(FieldWriter& io) { WriteEmptyRun(io); }
bool LoadDebrisList(FieldReader& io) { return SkipCountedRun(io, 4); }
void SaveBeaconList(FieldWriter& io) { WriteEmptyRun(io); }
bool LoadBeaconList(FieldReader& io) { return SkipCountedRun(io, 4); }
