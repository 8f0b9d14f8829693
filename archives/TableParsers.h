#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "archives/TableRecords.h"

// Parsers of the tables in the scene data file, each on the bytes of one
// entry (or, for the pair list, of all entries one after another). Values
// past the data keep the value read before; counts stop at the data's end.
namespace tables {

void ReadEntryTable(const uint8_t* data, size_t size, EntryTable& record);          // 'd'
void ReadDisplayObjectTable(const uint8_t* data, size_t size, DisplayObjectTable& object);  // 'f'
void ReadAnimationTable(const uint8_t* data, size_t size, AnimationTable& animation);       // 'p'
void ReadNumberTables(const uint8_t* data, size_t size, std::vector<NumberTable>& tables);  // 'q'
void ReadTableMap(const uint8_t* data, size_t size, ScriptArrayMap& arrays);               // 't'
void ReadPairList(const uint8_t* data, size_t size, std::vector<SpecialPair>& pairs);      // 'v'
void ReadLayerList(const uint8_t* data, size_t size, std::vector<int32_t>& layers);         // 'l'

}  // namespace tables
