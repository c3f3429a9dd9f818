/*
 * Maps an effect group to its starting direction and the directions on offer; a group outside 0-12
 * gets -1 and an empty list.
 */
#include "messages/EffectDirections.h"

TEffectDirections EffectDirectionsOf(int group) {
  switch (group) {
    case 0: return {0, {0, 1, 2, 3, 4}};
    case 1: return {32, {31, 32}};
    case 2: case 3: case 4: return {5, {5, 6, 7, 8}};
    case 5: return {16, {16, 17, 18, 19}};
    // The starting direction need not come first: here it is the last one offered.
    case 6: return {9, {5, 6, 7, 8, 9}};
    case 7: return {14, {5, 6, 7, 8, 14}};
    case 8: return {22, {22, 23, 24, 25}};
    case 9: case 10: return {26, {26, 27, 28, 29, 30}};
    case 11: return {5, {5}};
    case 12: return {5, {5, 8, 14}};
    default: return {};
  }
}
