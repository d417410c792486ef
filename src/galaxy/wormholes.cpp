#include "galaxy/wormholes.h"

PtrList WormholeList;

int32_t WormholeCount() { return PtrListCount(&WormholeList); }

SpaceObject* GetWormhole(int32_t index) {
    if (index < 0 || index >= WormholeCount()) return nullptr;
    return PtrListGetPtr<SpaceObject>(&WormholeList, index);
}
