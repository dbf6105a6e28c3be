// The matrix interpolate set's own record, after the engine block: its playing settings, then
// every bone with its name, settings and keys (layouts in AnimationRecordFormat.h).
#pragma once

#include "MatrixInterpolateSetData.h"

void SaveInterpolateSetRecord(const MatrixInterpolateSetData& data, VltFileSaver* saver);
// Replaces the bones and settings with the record's. False, with no bones, for a record whose
// blocks are cut short or do not hold whole entries. Keys come back sorted whatever order the
// record holds; of two keys at one tick the later stays.
bool LoadInterpolateSetRecord(MatrixInterpolateSetData& data, VltFileLoader* loader);
