#include "schedule/EffectCodes.h"

#include <array>

#include "lang/NameTables.h"

// The name lists have one name per code of this table.
static_assert(lang::kEffectTypeKeys == kEffectGroupCount);
static_assert(lang::kDirTypeKeys == kDirectionCount);

namespace {

struct TListedDirection {
  quint8 direction;
  TBoardEffectCode code;
};

// One row per group: the directions it knows and the default code every other direction gets,
// and the direction the default code stands for when read back.
struct TEffectRow {
  std::vector<TListedDirection> listed;
  TBoardEffectCode defaultCode;
  quint8 defaultDirection;
};

const std::array<TEffectRow, kEffectGroupCount>& EffectTable() {
  static const std::array<TEffectRow, kEffectGroupCount> table = {{
      {{{dirBrightOn, 2}, {dirBrightOff, 3}, {dirHoriMirror, 4}, {dirVertMirror, 5}}, 1, dirNoDir},
      {{{dirSequential, 121}}, 122, dirRandom},
      {{{dirRight, 7}, {dirUp, 8}, {dirDown, 9}, {dirUpDown, 11}, {dirLeftToAdd, 10}}, 6, dirLeft},
      {{{dirRight, 13}, {dirUp, 14}, {dirDown, 15}, {dirLeftUp, 16}, {dirRightDown, 17}}, 12, dirLeft},
      {{{dirRight, 19}, {dirUp, 20}, {dirDown, 21}, {dirLeftUp, 22}, {dirRightDown, 23}}, 18, dirLeft},
      {{{dirHoriCenter, 25}, {dirVertSide, 26}, {dirVertCenter, 27}, {dirHoriSideCenter, 28}, {dirVertSideCenter, 29}},
       24, dirHoriSide},
      {{{dirLeft, 30}, {dirRight, 31}, {dirUp, 32}, {dirDown, 33}}, 34, dirLeftUp},
      {{{dirLeft, 35}, {dirRight, 36}, {dirUp, 37}, {dirDown, 38}}, 39, dirRightDown},
      {{{dirClockwise, 40}, {dirClockwise2, 42}, {dirCounter2, 43}}, 41, dirCounter},
      {{{dirGreen, 45}, {dirBlue, 46}, {dirYellow, 47}, {dirAll, 48}}, 44, dirRed},
      {{{dirGreen, 50}, {dirBlue, 51}, {dirYellow, 52}, {dirAll, 53}}, 49, dirRed},
      {{{dirRight, 55}, {dirUp, 56}, {dirDown, 57}}, 54, dirLeft},
      {{{dirRight, 112}, {dirUp, 113}, {dirDown, 116}, {dirLeftUp, 114}, {dirLeftDown, 118}, {dirRightUp, 119},
        {dirRightDown, 117}},
       115, dirLeft},
  }};
  return table;
}

struct TPair {
  quint8 group = 255;
  quint8 direction = 255;
};

// The decoding table is built from the encoding table, so the two are inverse by construction.
const std::array<TPair, 256>& DecodeTable() {
  static const std::array<TPair, 256> table = [] {
    std::array<TPair, 256> t{};
    for (int g = 0; g < kEffectGroupCount; ++g) {
      const TEffectRow& row = EffectTable()[size_t(g)];
      t[row.defaultCode] = {quint8(g), row.defaultDirection};
      for (const TListedDirection& l : row.listed) t[l.code] = {quint8(g), l.direction};
    }
    return t;
  }();
  return table;
}

}  // namespace

TBoardEffectCode EncodeEffect(quint8 group, quint8 direction) {
  if (group >= kEffectGroupCount) return 0;  // also the signed range 0x80-0xFF
  const TEffectRow& row = EffectTable()[group];
  for (const TListedDirection& l : row.listed)
    if (l.direction == direction) return l.code;
  return row.defaultCode;
}

void DecodeEffect(quint32 code, quint8& group, quint8& direction) {
  TPair pair = code < 256 ? DecodeTable()[code] : TPair{};
  group = pair.group;
  direction = pair.direction;
}

void ApplyPreviewEffect(quint32 code, int side, const std::vector<TScheduleItem*>& previewItems) {
  quint8 group = 0, direction = 0;
  DecodeEffect(code, group, direction);
  if (group == 255) group = direction = 0;  // the preview shows Stop for a code it cannot read
  bool exitSide = side == 1 || side == 2 || side == 4 || side == 5;
  for (TScheduleItem* item : previewItems) {
    if (!item) continue;
    if (exitSide) {
      item->MainExitEffect = group;
      item->MainExitDirection = direction;
      item->SplitEntryEffect = group;
      item->SplitEntryDirection = direction;
    } else {
      item->MainEntryEffect = group;
      item->MainEntryDirection = direction;
    }
  }
}
