// Known bytes of every record a board reads, as each sender builds it: the text message record
// with the options of the upload, the consoles and the automatic transfer, the preview's text
// bytes, the generation-3 console records and the information format block. The bytes were taken
// from the builders before the records had their own room; any change here is a change on the wire.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "platform/CodePage.h"
#include "records/EntRecords.h"
#include "records/InfoFormatBlock.h"
#include "records/TextRecord.h"
#include "schedule/ScheduleTestSupport.h"

namespace {

// name, bytes as hex (text bytes and marks of the preview separated by ':').
const std::map<std::string, std::string> kKnown = {
    {"text.plain.upload",
     "0400000000010000001402000000000000004869"},
    {"text.plain.uploadVertical",
     "0400000000010000001402000000000000000000e048e069"},
    {"text.plain.consoleEmergency",
     "0002000000010000001402000000000000004869"},
    {"text.plain.consoleNormal",
     "0701000000010000001402000000000000004869"},
    {"text.plain.auto",
     "0200000000010000001402000000000003034869"},
    {"text.full.upload",
     "0400040100040c1804007801021e03ca01122039490041411b42b0a1"},
    {"text.full.uploadVertical",
     "0400040100040c1804007801021e03ca02002110390049005969790909090909090909e041411be042b0a10000000000000000000000"},
    {"text.full.consoleEmergency",
     "0002040100040c180400f001021e03ca01020009090041411b42b0a1"},
    {"text.full.consoleNormal",
     "0701040100040c180400f001021e03ca02211039490041411b42b0a1"},
    {"text.full.auto",
     "0200040100040c1804007801021e03ca01122339490041411b42b0a1"},
    {"text.unicode.upload",
     "040084000101000000ff050000000003410052005300530053000041ac00410042b09800"},
    {"text.unicode.uploadVertical",
     "040084000101000000ff05000000000342005100530053005300e041ac0041e042b09800"},
    {"text.unicode.consoleEmergency",
     "000284000101000000ff050000000003010002000300030003000041ac00410042b09800"},
    {"text.unicode.consoleNormal",
     "070184000101000000ff050000000003420051005300530053000041ac00410042b09800"},
    {"text.unicode.auto",
     "020084000101000000ff050000000003410052005300530053000041ac00410042b09800"},
    {"text.stays.upload",
     "04006300000100000007fe00000000000a0a4142"},
    {"text.stays.uploadVertical",
     "04006300000100000007fe00000000000a000a00e041e042"},
    {"text.stays.consoleEmergency",
     "00026300000100000007fe00000000000a0a4142"},
    {"text.stays.consoleNormal",
     "07016300000100000007fe00000000000a0a4142"},
    {"text.stays.auto",
     "02006300000100000007fe000000000003034142"},
    {"text.stay240.upload",
     "04008000000100000014f0000000000000004869"},
    {"text.stay240.uploadVertical",
     "04008000000100000014f0000000000000000000e048e069"},
    {"text.stay240.consoleEmergency",
     "0002e300000100000014f0000000000000004869"},
    {"text.stay240.consoleNormal",
     "07018000000100000014f0000000000000004869"},
    {"text.stay240.auto",
     "0200e300000100000014f0000000000003034869"},
    {"text.stay10s.upload",
     "0400000000010000001414000000000000004869"},
    {"text.stay10s.uploadVertical",
     "0400000000010000001414000000000000000000e048e069"},
    {"text.stay10s.consoleEmergency",
     "0002000000010000001414000000000000004869"},
    {"text.stay10s.consoleNormal",
     "0701000000010000001414000000000000004869"},
    {"text.stay10s.auto",
     "0200000000010000001414000000000003034869"},
    {"text.emptyEscape.upload",
     "04000000000100000014020000000000000000000000005e5b5e5d780000"},
    {"text.emptyEscape.uploadVertical",
     "0400000000010000001402000000000000000000000000000000000000005e5b5e5d78000000000000000000"},
    {"text.emptyEscape.consoleEmergency",
     "00020000000100000014020000000000000000000000005e5b5e5d780000"},
    {"text.emptyEscape.consoleNormal",
     "07010000000100000014020000000000000000000000005e5b5e5d780000"},
    {"text.emptyEscape.auto",
     "02000000000100000014020000000000030303030303035e5b5e5d780000"},
    {"text.closeBeforeOpen.upload",
     "040000000001000000140200000000000000000000615e5d6241"},
    {"text.closeBeforeOpen.uploadVertical",
     "0400000000010000001402000000000000000000000000000000000000000000000000e061e05ee05de0624100000000000000000000"},
    {"text.closeBeforeOpen.consoleEmergency",
     "000200000001000000140200000000000000000000615e5d6241"},
    {"text.closeBeforeOpen.consoleNormal",
     "070100000001000000140200000000000000000000615e5d6241"},
    {"text.closeBeforeOpen.auto",
     "020000000001000000140200000000000303030303615e5d6241"},
    {"text.blanksInEscape.upload",
     "0400000000010000001402000000000000000041427a"},
    {"text.blanksInEscape.uploadVertical",
     "04000000000100000014020000000000000000000000000000000000000000004142e07a000000000000000000000000"},
    {"text.blanksInEscape.consoleEmergency",
     "0002000000010000001402000000000000000041427a"},
    {"text.blanksInEscape.consoleNormal",
     "0701000000010000001402000000000000000041427a"},
    {"text.blanksInEscape.auto",
     "0200000000010000001402000000000003030341427a"},
    {"text.nineDigits.upload",
     "040000000001000000140200000000000089"},
    {"text.nineDigits.uploadVertical",
     "0400000000010000001402000000000000000000000000000000000000008900000000000000000000000000"},
    {"text.nineDigits.consoleEmergency",
     "000200000001000000140200000000000089"},
    {"text.nineDigits.consoleNormal",
     "070100000001000000140200000000000089"},
    {"text.nineDigits.auto",
     "020000000001000000140200000000000389"},
    {"text.unclosed.upload",
     "040000000001000000140200000000000000000000785e5b3431"},
    {"text.unclosed.uploadVertical",
     "0400000000010000001402000000000000000000000000000000e078e05ee05be034e031"},
    {"text.unclosed.consoleEmergency",
     "000200000001000000140200000000000000000000785e5b3431"},
    {"text.unclosed.consoleNormal",
     "070100000001000000140200000000000000000000785e5b3431"},
    {"text.unclosed.auto",
     "020000000001000000140200000000000303030303785e5b3431"},
    {"text.malformed.upload",
     "040000000001000000140200000000000000000000000000000061625e5b7a7a5e5d0000"},
    {"text.malformed.uploadVertical",
     "04000000000100000014020000000000000000000000000000000000000000000000000061625e5b7a7a5e5d000000000000000000000000"},
    {"text.malformed.consoleEmergency",
     "000200000001000000140200000000000000000000000000000061625e5b7a7a5e5d0000"},
    {"text.malformed.consoleNormal",
     "070100000001000000140200000000000000000000000000000061625e5b7a7a5e5d0000"},
    {"text.malformed.auto",
     "020000000001000000140200000000000303030303030303030361625e5b7a7a5e5d0000"},
    {"text.emptyItem.upload",
     "04000000000100000014020000000000000000000000000000005e5b34313b3b34325e5d"},
    {"text.emptyItem.uploadVertical",
     "0400000000010000001402000000000000000000000000000000000000000000000000005e5b34313b3b34325e5d00000000000000000000"},
    {"text.emptyItem.consoleEmergency",
     "00020000000100000014020000000000000000000000000000005e5b34313b3b34325e5d"},
    {"text.emptyItem.consoleNormal",
     "07010000000100000014020000000000000000000000000000005e5b34313b3b34325e5d"},
    {"text.emptyItem.auto",
     "02000000000100000014020000000000030303030303030303035e5b34313b3b34325e5d"},
    {"text.signedItem.upload",
     "0400000000010000001402000000000000000000000000005e5b307834315e5d"},
    {"text.signedItem.uploadVertical",
     "04000000000100000014020000000000000000000000000000000000000000005e5b307834315e5d0000000000000000"},
    {"text.signedItem.consoleEmergency",
     "0002000000010000001402000000000000000000000000005e5b307834315e5d"},
    {"text.signedItem.consoleNormal",
     "0701000000010000001402000000000000000000000000005e5b307834315e5d"},
    {"text.signedItem.auto",
     "0200000000010000001402000000000003030303030303035e5b307834315e5d"},
    {"text.unicodeEscapes.upload",
     "04000000010100000014020000000000020001000100010001000100010001000100010001000100010001000100b0a15e5b43343b41315e5d5e5b5e5d610000000000000000000000000000"},
    {"text.unicodeEscapes.uploadVertical",
     "04000000010100000014020000000000010002000200020002000200020002000200020002000200020002000200b0a15e5b43343b41315e5d5e5b5e5d610000000000000000000000000000"},
    {"text.unicodeEscapes.consoleEmergency",
     "00020000010100000014020000000000020001000100010001000100010001000100010001000100010001000100b0a15e5b43343b41315e5d5e5b5e5d610000000000000000000000000000"},
    {"text.unicodeEscapes.consoleNormal",
     "07010000010100000014020000000000010002000200020002000200020002000200020002000200020002000200b0a15e5b43343b41315e5d5e5b5e5d610000000000000000000000000000"},
    {"text.unicodeEscapes.auto",
     "02000000010100000014020000000000020001000100010001000100010001000100010001000100010001000100b0a15e5b43343b41315e5d5e5b5e5d610000000000000000000000000000"},
    {"text.vertical.upload",
     "04000000000100000014020000000000030003000303030303030303e041b0a14100000000000000"},
    {"text.vertical.uploadVertical",
     "04000000000100000014020000000000030003000303030303030303e041b0a14100000000000000"},
    {"text.vertical.consoleEmergency",
     "00020000000100000014020000000000030003000303030303030303e041b0a14100000000000000"},
    {"text.vertical.consoleNormal",
     "07010000000100000014020000000000030003000303030303030303e041b0a14100000000000000"},
    {"text.vertical.auto",
     "02000000000100000014020000000000030003000303030303030303e041b0a14100000000000000"},
    {"preview.plain.0",
     "48692b0000"},
    {"preview.plain.1",
     "48692b0000"},
    {"preview.plain.2",
     "48692b0000"},
    {"preview.full.0",
     "41411b42b0a12b000000000000"},
    {"preview.full.1",
     "41411b42b0a12b000000000000"},
    {"preview.full.2",
     "41411b42b0a12b000000000000"},
    {"preview.unicode.0",
     "0041ac00410042b098002b01010101000101010101"},
    {"preview.unicode.1",
     "0041ac00410042b098002b01010101000101010101"},
    {"preview.unicode.2",
     "0041ac00410042b098002b01010101000101010101"},
    {"preview.stays.0",
     "41422b0000"},
    {"preview.stays.1",
     "41422b0000"},
    {"preview.stays.2",
     "41422b0000"},
    {"preview.stay240.0",
     "48692b0000"},
    {"preview.stay240.1",
     "48692b0000"},
    {"preview.stay240.2",
     "48692b0000"},
    {"preview.stay10s.0",
     "48692b0000"},
    {"preview.stay10s.1",
     "48692b0000"},
    {"preview.stay10s.2",
     "48692b0000"},
    {"preview.emptyEscape.0",
     "5e5b5e5d7800002d00000000000000"},
    {"preview.emptyEscape.1",
     "7820202b000000"},
    {"preview.emptyEscape.2",
     "66616c6c2062612d00000000000000"},
    {"preview.closeBeforeOpen.0",
     "615e5d62412b0000000000"},
    {"preview.closeBeforeOpen.1",
     "615e5d62412b0000000000"},
    {"preview.closeBeforeOpen.2",
     "615e5d62412b0000000000"},
    {"preview.blanksInEscape.0",
     "41427a2b000000"},
    {"preview.blanksInEscape.1",
     "41427a2b000000"},
    {"preview.blanksInEscape.2",
     "41427a2b000000"},
    {"preview.nineDigits.0",
     "892b00"},
    {"preview.nineDigits.1",
     "892b00"},
    {"preview.nineDigits.2",
     "892b00"},
    {"preview.unclosed.0",
     "785e5b34312b0000000000"},
    {"preview.unclosed.1",
     "785e5b34312b0000000000"},
    {"preview.unclosed.2",
     "785e5b34312b0000000000"},
    {"preview.malformed.0",
     "61625e5b7a7a5e5d00002d00000000000000000000"},
    {"preview.malformed.1",
     "61625e5b7a7a5e5d20202d00000000000000000000"},
    {"preview.malformed.2",
     "66616c6c206261636b002d00000000000000000000"},
    {"preview.emptyItem.0",
     "5e5b34313b3b34325e5d2d00000000000000000000"},
    {"preview.emptyItem.1",
     "5e5b34313b3b34325e5d2d00000000000000000000"},
    {"preview.emptyItem.2",
     "66616c6c206261636b002d00000000000000000000"},
    {"preview.signedItem.0",
     "5e5b307834315e5d2d0000000000000000"},
    {"preview.signedItem.1",
     "5e5b307834315e5d2d0000000000000000"},
    {"preview.signedItem.2",
     "66616c6c206261632d0000000000000000"},
    {"preview.unicodeEscapes.0",
     "b0a15e5b43343b41315e5d5e5b5e5d6100000000000000000000000000002d010101010101010101010101010101010101010101010101010101010101"},
    {"preview.unicodeEscapes.1",
     "ac00c4a100612b010100000101"},
    {"preview.unicodeEscapes.2",
     "66616c6c206261636b0000000000000000000000000000000000000000002d010101010101010101010101010101010101010101010101010101010101"},
    {"preview.vertical.0",
     "e041b0a141000000000000002b000000000000000000000000"},
    {"preview.vertical.1",
     "e041b0a141000000000000002b000000000000000000000000"},
    {"preview.vertical.2",
     "e041b0a141000000000000002b000000000000000000000000"},
    {"ent.defaults.T",
     "5400010313000000011402000303030303030303030331323334353637383930"},
    {"ent.defaults.T.swap",
     "5400010313000000011402000303030303030303030331323334353637383930"},
    {"ent.defaults.S",
     "5300000013000000011402000303030303030303030331323334353637383930"},
    {"ent.defaults.S.swap",
     "5300000013000000011402000303030303030303030331323334353637383930"},
    {"ent.head.T",
     "5402110763040000151e04030303030303030303030331323334353637383930"},
    {"ent.head.T.swap",
     "5402110763040000151e04030303030303030303030331323334353637383930"},
    {"ent.head.S",
     "532c090172010000151409020303030303030303030331323334353637383930"},
    {"ent.head.S.swap",
     "532c090172010000151409020303030303030303030331323334353637383930"},
    {"ent.escapes.T",
     "54000103130000000114020001030202024142411b43"},
    {"ent.escapes.T.swap",
     "54000103130000000114020002030101014142411b43"},
    {"ent.escapes.S",
     "53000000130000000114020001030202024142411b43"},
    {"ent.escapes.S.swap",
     "53000000130000000114020002030101014142411b43"},
    {"ent.korean.T",
     "540001031300000001140200030303030303b0a1b3aac4a1"},
    {"ent.korean.T.swap",
     "540001031300000001140200030303030303b0a1b3aac4a1"},
    {"ent.korean.S",
     "530000001300000001140200030303030303b0a1b3aac4a1"},
    {"ent.korean.S.swap",
     "530000001300000001140200030303030303b0a1b3aac4a1"},
    {"ent.unicode.T",
     "5400010313000000011402008102018282020241ac006241b098"},
    {"ent.unicode.T.swap",
     "5400010313000000011402008201028181010141ac006241b098"},
    {"ent.unicode.S",
     "5300000013000000011402008102018282020241ac006241b098"},
    {"ent.unicode.S.swap",
     "5300000013000000011402008201028181010141ac006241b098"},
    {"ent.emptyEscape.T",
     "5400010313000000011402000378"},
    {"ent.emptyEscape.T.swap",
     "5400010313000000011402000378"},
    {"ent.emptyEscape.S",
     "5300000013000000011402000378"},
    {"ent.emptyEscape.S.swap",
     "5300000013000000011402000378"},
    {"ent.closeBeforeOpen.T",
     "54000103130000000114020003030303030303030303615e5d625e5b34315e5d"},
    {"ent.closeBeforeOpen.T.swap",
     "54000103130000000114020003030303030303030303615e5d625e5b34315e5d"},
    {"ent.closeBeforeOpen.S",
     "53000000130000000114020003030303030303030303615e5d625e5b34315e5d"},
    {"ent.closeBeforeOpen.S.swap",
     "53000000130000000114020003030303030303030303615e5d625e5b34315e5d"},
    {"ent.blanksInEscape.T",
     "54000103130000000114020003030303030303035e5b2034315e5d7a"},
    {"ent.blanksInEscape.T.swap",
     "54000103130000000114020003030303030303035e5b2034315e5d7a"},
    {"ent.blanksInEscape.S",
     "53000000130000000114020003030303030303035e5b2034315e5d7a"},
    {"ent.blanksInEscape.S.swap",
     "53000000130000000114020003030303030303035e5b2034315e5d7a"},
    {"ent.nineDigits.T",
     "540001031300000001140200030303030303030303030303035e5b3132333435363738395e5d"},
    {"ent.nineDigits.T.swap",
     "540001031300000001140200030303030303030303030303035e5b3132333435363738395e5d"},
    {"ent.nineDigits.S",
     "530000001300000001140200030303030303030303030303035e5b3132333435363738395e5d"},
    {"ent.nineDigits.S.swap",
     "530000001300000001140200030303030303030303030303035e5b3132333435363738395e5d"},
    {"ent.eightDigits.T",
     "5400010313000000011402000378"},
    {"ent.eightDigits.T.swap",
     "5400010313000000011402000378"},
    {"ent.eightDigits.S",
     "5300000013000000011402000378"},
    {"ent.eightDigits.S.swap",
     "5300000013000000011402000378"},
    {"ent.unclosed.T",
     "5400010313000000011402000303030303785e5b3431"},
    {"ent.unclosed.T.swap",
     "5400010313000000011402000303030303785e5b3431"},
    {"ent.unclosed.S",
     "5300000013000000011402000303030303785e5b3431"},
    {"ent.unclosed.S.swap",
     "5300000013000000011402000303030303785e5b3431"},
    {"ent.emptyItem.T",
     "540001031300000001140200030303030303030303035e5b34313b3b34325e5d"},
    {"ent.emptyItem.T.swap",
     "540001031300000001140200030303030303030303035e5b34313b3b34325e5d"},
    {"ent.emptyItem.S",
     "530000001300000001140200030303030303030303035e5b34313b3b34325e5d"},
    {"ent.emptyItem.S.swap",
     "530000001300000001140200030303030303030303035e5b34313b3b34325e5d"},
    {"ent.blanksAdded.T",
     "54000103130000000114020003030303030303034142202020202020"},
    {"ent.blanksAdded.T.swap",
     "54000103130000000114020003030303030303034142202020202020"},
    {"ent.blanksAdded.S",
     "53000000130000000114020003030303030303034142202020202020"},
    {"ent.blanksAdded.S.swap",
     "53000000130000000114020003030303030303034142202020202020"},
    {"info.plain",
     "0000ff0010019302160328001f01260702060224030b00190100020003000d04040010019302160328001f01260406020224030b00190100020003000a08000010019302160328001f0126000aff0224030b0019010002000300070c040010019302160328001f01260d0e020224030b00190100020003000410000010019302160328001f01260a12060224030b00190100020003000014ff0010019302160328001f01260716020224030b0019010002000300012c0200ac63006c006f0063006b002e00660072006d000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"},
    {"info.plain.zero",
     "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000012c0200ac63006c006f0063006b002e00660072006d000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"},
    {"info.swap",
     "0000ff0010029301160328001f02260702060124030b00190200010003000d04040010029301160328001f02260406020124030b00190200010003000a08000010029301160328001f0226000aff0124030b0019020001000300070c040010029301160328001f02260d0e020124030b00190200010003000410000010029301160328001f02260a12060124030b00190200010003000014ff0010029301160328001f02260716020124030b0019020001000300012c0200ac63006c006f0063006b002e00660072006d000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"},
    {"info.swap.zero",
     "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000012c0200ac63006c006f0063006b002e00660072006d000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"},
    {"info.empty",
     "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"},
};

// Compares one record with its entry in the table. The table must hold lower-case hex without
// blanks, since that is what toHex gives, and the name must be spelled exactly as the tests put it
// together.
void ExpectKnown(const std::string& name, const QByteArray& bytes) {
  const std::string hex = bytes.toHex().toStdString();
  const auto it = kKnown.find(name);
  // An entry with an empty string counts as missing, so a new case can be entered by name first
  // and its bytes filled in from the printed line.
  if (it == kKnown.end() || it->second.empty()) {
    // Prints the name and the bytes just built in a form that can be carried over to the table.
    // The test still fails, so a case without known bytes cannot pass unnoticed.
    std::printf("CAPTURE %s %s\n", name.c_str(), hex.c_str());
    ADD_FAILURE() << "no known bytes for " << name;
    // Leaves before the comparison below, which would otherwise read through the end iterator when
    // the name is not in the table.
    return;
  }
  // A mismatch does not stop the test, so one run reports every record that changed.
  EXPECT_EQ(hex, it->second) << name;
}

// Copies the bytes by pointer and length, so zero bytes inside a record are kept.
QByteArray Bytes(const std::vector<uint8_t>& v) { return QByteArray(reinterpret_cast<const char*>(v.data()), qsizetype(v.size())); }

// This character is b0 a1 in the code page and ac 00 in Unicode, so the known bytes show which of
// the two a record was written in.
const QString kGa = QString(QChar(0xAC00));
// The second Korean character is b3 aa in the code page and b0 98 in Unicode.
const QString kNa = QString(QChar(0xB098));

// One named change to a text section. The name becomes the middle part of the key in the table, as
// in text.full.upload and preview.full.0, so renaming a case means renaming its entries.
struct TTextCase {
  const char* name;
  // Runs on a section whose text is already Hi, so a case that sets no text keeps 48 69 as its
  // text bytes.
  std::function<void(TTextRecordSection&)> change;
};

// Sections that reach every rule of the record: escapes well formed and not, the code page and
// Unicode, colour and background digits, the stay and speed forms, the display control's bits.
std::vector<TTextCase> TextCases(const TScheduleNames& n) {
  // The case "full" holds a reference to n, so the names passed in must outlive the returned list.
  // Both tests keep them in a local variable for the whole loop.
  return {
      {"plain", [](TTextRecordSection&) {}},
      {"full", [&n](TTextRecordSection& s) {
         // The escape stands for the raw bytes 41 and 1b, so the text becomes 41 41 1b 42 b0 a1:
         // six bytes, with six colour bytes before them in the record.
         s.text = "A^[41;1b^]B" + kGa;
         // One digit goes to each character or escape byte, and the last is repeated. In the
         // upload the low halves come out as 1, 2, 0, 9, 9, with 00 for the second byte of the
         // Korean character. The x gives 0 there but 3 in the automatic transfer.
         s.colours = "12x9";
         // Background digits fill the high halves of the colour bytes: 01 12 20 39 49 00 for the
         // upload. The vertical upload has more bytes and so reaches the later digits: 5, 6 and 7
         // give 59 69 79, while 8 and 9 give a high half of 0.
         s.backgroundColours = "0123456789";
         // The lowest bit does not reach the record here: 5 goes out as 04 in the third byte.
         s.displayControl = 5;
         s.displayMethod = 1;
         s.fontSize = 2;
         s.entryEffect = n.EffectNames.value(3);
         s.entryDirection = n.DirectionNames.value(2);
         s.exitEffect = n.EffectNames.value(5);
         s.exitDirection = n.DirectionNames.value(1);
         s.assistEffect = 4;
         // A word instead of a number: Fastest is sent as 00, where the default speed is 14.
         s.speed = "Fastest";
         // The number before the bracket is read, but the senders differ: the uploads and the
         // automatic transfer send 78, which is 120, and both consoles send f0, which is 240.
         s.stay = "120(2Min)";
         // The four places follow the stay byte in the order xStart, yStart, xEnd, yEnd, here 01
         // 02 1e 03.
         s.xStart = 1;
         s.yStart = 2;
         s.xEnd = 30;
         s.yEnd = 3;
         s.background = 12;
       }},
      {"unicode", [](TTextRecordSection& s) {
         // Letters take two bytes but the escape only one: 00 41, ac 00, 41, 00 42, b0 98. That
         // makes nine bytes, and a zero is added to bring the text to an even ten.
         s.text = "A" + kGa + "^[41^]B" + kNa;
         // Selects Unicode and shows in the fifth head byte, which is 01 here and 00 in the code
         // page cases.
         s.textCode = 1;
         // The high bit is kept and the lowest one dropped, so 0x85 goes out as 84.
         s.displayControl = 0x85;
         // The other end of the speed scale: this word is sent as ff.
         s.speed = "(Slowest)";
         // A bare number is sent as it stands, 05, whereas the form with seconds in the case
         // "stay10s" sends 10 as 14, which is 20.
         s.stay = "5";
         s.background = 3;
         // In Unicode the colour bytes come in pairs with a zero second byte: 41 00 52 00 53 00 53
         // 00 53 00 for the upload. The last digit of each string is repeated, and the pairs keep
         // even offsets although the one-byte escape shifts the text.
         s.colours = "123";
         s.backgroundColours = "45";
       }},
      {"stays", [](TTextRecordSection& s) {
         s.text = "AB";
         // A stay of 300 does not fit in a byte and is sent as fe. The case "stay240" is the
         // neighbouring form, where 242 is sent as f0.
         s.stay = "300";
         // A plain number is taken as the speed itself, 07; text that is no number, like the x of
         // "stay240", gives 14.
         s.speed = "7";
         // With this long stay the control byte becomes 63 for every sender. In "stay240" the
         // senders part: 0x81 becomes 80 for the uploads and the normal console, but e3 for the
         // emergency console and the automatic transfer.
         s.displayControl = 1;
         // The letter a is sent as 0a by the uploads and the consoles, while the automatic
         // transfer replaces it by 03.
         s.colours = "a";
         // A background digit of 9 leaves the high half 0, so the colour byte is 0a and not 9a.
         s.backgroundColours = "9";
       }},
      {"stay240", [](TTextRecordSection& s) { s.stay = "242"; s.speed = "x"; s.displayControl = 0x81; }},
      {"stay10s", [](TTextRecordSection& s) { s.stay = "10(10Sec)"; }},
      {"emptyEscape", [](TTextRecordSection& s) { s.text = "^[^]x  "; }},
      {"closeBeforeOpen", [](TTextRecordSection& s) { s.text = "a^]b^[41^]"; }},
      {"blanksInEscape", [](TTextRecordSection& s) { s.text = "^[ 41 ;42^]z"; }},
      {"nineDigits", [](TTextRecordSection& s) { s.text = "^[123456789^]"; }},
      {"unclosed", [](TTextRecordSection& s) { s.text = "x^[41"; }},
      {"malformed", [](TTextRecordSection& s) { s.text = "ab^[zz^]  "; }},
      {"emptyItem", [](TTextRecordSection& s) { s.text = "^[41;;42^]"; }},
      {"signedItem", [](TTextRecordSection& s) { s.text = "^[0x41^]"; }},
      {"unicodeEscapes", [](TTextRecordSection& s) {
         // The empty escape spoils the whole text for the record: it is sent as typed and in the
         // code page, starting b0 a1 5e 5b, in spite of the Unicode setting. It is filled with
         // zeros to 30 bytes, two for each of the 15 typed characters.
         s.text = kGa + "^[C4;A1^]" + "^[^]" + "a";
         s.textCode = 1;
         // The first pair is 02 00 and the digit 1 is repeated over the other pairs, the zero
         // filling included; with red and green swapped this becomes 01 00 and then 02 00.
         s.colours = "21";
       }},
      {"vertical", [](TTextRecordSection& s) { s.text = "A" + kGa + "^[41^]"; s.colours = "3"; }},
  };
}

// Each sender's options from the one builder.
std::vector<std::pair<const char*, TTextRecordOptions>> Senders(const TScheduleNames& n) {
  // The number after the board is the page, which opens the record: 04 00 for the upload, 07 01
  // for the normal console. The emergency console is given page 5 but sends 00 02, since its
  // record carries no page.
  TTextRecordBoard board;
  board.effectNames = n.EffectNames;
  board.directionNames = n.DirectionNames;
  TTextRecordBoard swapped = board;
  // Used by the normal console and, through the next board, by the vertical upload. In "full" it
  // turns the colour bytes 01 12 20 into 02 21 10, so background digits are swapped as well as
  // text colours.
  swapped.swapRedGreen = true;
  // Built on the swapped board, so the vertical upload shows both effects at once: Hi becomes e0
  // 48 e0 69, each one-byte character led by e0.
  TTextRecordBoard vertical = swapped;
  vertical.messageDirection = 1;
  // Given to the emergency console and the automatic transfer to show that they leave the
  // direction out: their Hi stays 48 69.
  TTextRecordBoard directed = board;  // only the upload's records know the direction
  directed.messageDirection = 1;
  return {
      {"upload", TextRecordOptionsFor(TTextRecordSender::Upload, board, 4)},
      {"uploadVertical", TextRecordOptionsFor(TTextRecordSender::Upload, vertical, 4)},
      // The emergency message has no page; its background field is off here.
      {"consoleEmergency", TextRecordOptionsFor(TTextRecordSender::ConsoleEmergency, directed, 5, 2, false)},
      {"consoleNormal", TextRecordOptionsFor(TTextRecordSender::ConsoleNormal, swapped, 7, 1)},
      {"auto", TextRecordOptionsFor(TTextRecordSender::AutoTransfer, directed, 2)},
  };
}

TEST(RecordBytesTest, TextRecordOfEverySender) {
  // The 16 cases and 5 senders give 80 records. The names must come from the same object for the
  // cases and the boards, because effects and directions are set by name and looked up again by
  // the builder.
  const TScheduleNames n = EnglishScheduleNames();
  for (const TTextCase& c : TextCases(n)) {
    for (const auto& [sender, options] : Senders(n)) {
      TTextRecordSection s;
      // Set before the change, so that a case may replace it.
      s.text = "Hi";
      c.change(s);
      // A copy, because the options in the sender list are read-only here and the next line may
      // alter them.
      TTextRecordOptions o = options;
      // The direction is set after the options are made, so it also reaches senders that leave it
      // out. The five records of this case therefore differ only in their first two bytes.
      if (std::string(c.name) == "vertical") o.messageDirection = 2;
      ExpectKnown(std::string("text.") + c.name + "." + sender, BuildTextRecord(s, o));
    }
  }
}

// What the previews draw: the text bytes and their marks, the preview window's reading of escapes
// and the item preview's fallback text.
TEST(RecordBytesTest, TextBytesOfThePreviews) {
  const TScheduleNames n = EnglishScheduleNames();
  for (const TTextCase& c : TextCases(n)) {
    // Reading 0 uses plain options, 1 turns on the preview's escapes and 2 gives a fallback text.
    // The number is the last part of the key in the table.
    for (int reading = 0; reading < 3; ++reading) {
      TTextRecordSection s;
      s.text = "Hi";
      c.change(s);
      TTextRecordOptions o;
      // The direction is 1 here, where the record test uses 2; in both, the letter A gets e0 in
      // front while the escape byte 41 does not.
      o.messageDirection = std::string(c.name) == "vertical" ? 1 : 0;
      // With this reading an empty escape is accepted and gives no byte, and blanks at the end
      // stay 20 instead of turning into 00: "^[^]x" with two blanks becomes 78 20 20. A malformed
      // escape such as ^[zz^] is still refused.
      if (reading == 1) o.previewEscapes = true;
      // The fallback replaces a text with a bad escape and is cut or filled to the length the
      // typed text would have had. Seven bytes leave "fall ba", and ten leave "fall back" with its
      // last blank turned into 00. A good text is not touched by it.
      if (reading == 2) o.fallbackText = "fall back ";
      // The marks are not colours. In the Unicode cases they are 01 on the bytes of two-byte codes
      // and 00 on bytes from an escape: ac 00 c4 a1 00 61 has 01 01 00 00 01 01.
      QByteArray bytes, marks;
      // A false result still fills both arrays, with the text as typed or with the fallback, so
      // they are compared either way.
      const bool ok = TextRecordTextBytes(s, o, &bytes, &marks);
      // The result is joined between text and marks, and in the table it reads as 2b for success
      // and 2d for failure. For example, 48692b0000 is Hi, accepted, with two zero marks.
      ExpectKnown(std::string("preview.") + c.name + "." + std::to_string(reading),
                  bytes + QByteArray(ok ? "+" : "-") + marks);
    }
  }
}

// The same idea for the console settings. The settings hold two messages, and the fields ending in
// 2 belong to the normal one, so a case must set both halves to reach both records.
struct TEntCase {
  const char* name;
  std::function<void(TEntInfoSettings&)> change;
};

TEST(RecordBytesTest, GenerationThreeRecords) {
  // The escape rules here are stricter than in the text record. Blanks inside an escape, nine
  // digits, or a closing mark before the opening one send the whole text as typed, where the text
  // record still decodes the escape. An empty escape, on the other hand, is accepted and gives no
  // byte.
  const TEntCase cases[] = {
      {"defaults", [](TEntInfoSettings&) {}},
      {"head", [](TEntInfoSettings& e) {
         // The first half sets the emergency record, whose head begins 02 11 07 after the opcode:
         // row 18 keeps its low four bits, the second byte joins image and effect, and the repeat
         // text 7 is sent as a number.
         e.YScreen = 18; e.DisEffect = 5; e.BGImage = 17; e.DisplayCnt = "7"; e.FontSize1 = 1; e.FontSize2 = 1;
         // Kind 2 with Vriable 1 gives the 6 in the byte 63. The module count 20 keeps its low
         // four bits, 04, effect 11 becomes 15 and speed 30 becomes 1e.
         e.DispKind = 2; e.Vriable = 1; e.LModuleCnt = 20; e.FrameMEffect = 11; e.FrameSpeed = "30";
         e.FrameDelay = "4"; e.YStartNum = 3;
         // The normal record keeps the whole low byte of its row, so 300 becomes 2c, which is 44.
         // Image 9 has a byte of its own here, followed by 01 for FlahSave2.
         e.YScreen2 = 300; e.BGImage2 = 9; e.FlahSave2 = 1; e.FontSize21 = 0; e.FontSize22 = 1; e.DispKind2 = 3;
         // Effect 12 gives the same 15 that 11 gives in the emergency record, as the two choices
         // are numbered one apart. The speed x is no number and gives 14.
         e.Vriable2 = 1; e.LModuleCnt2 = 17; e.FrameMEffect2 = 12; e.FrameSpeed2 = "x"; e.FrameDelay2 = "9";
         e.YStartNum2 = 2;
       }},
      {"escapes", [](TEntInfoSettings& e) { e.EntData = e.EntData2 = "AB^[41;1B^]C"; e.EntColor = e.EntColor2 = "1x2"; }},
      {"korean", [](TEntInfoSettings& e) { e.EntData = e.EntData2 = kGa + kNa + "^[C4;A1^]"; }},
      {"unicode", [](TEntInfoSettings& e) {
         // One-byte characters still take one byte with this setting and are told apart by 0x80 in
         // their colour byte, unlike in the Unicode text record.
         e.CodeIndex = e.CodeIndex2 = 1;
         // The text becomes 41 ac 00 62 41 b0 98; the two blanks at the end are dropped.
         e.EntData = e.EntData2 = "A" + kGa + "b^[41^]" + kNa + "  ";
         // Digits are used up byte by byte, so the two bytes of the first Korean character get 2
         // and 1. The colours are 81 02 01 82 82 02 02, with the last digit repeated.
         e.EntColor = e.EntColor2 = "1212";
       }},
      {"emptyEscape", [](TEntInfoSettings& e) { e.EntData = e.EntData2 = "^[^]x"; }},
      {"closeBeforeOpen", [](TEntInfoSettings& e) { e.EntData = e.EntData2 = "a^]b^[41^]"; }},
      {"blanksInEscape", [](TEntInfoSettings& e) { e.EntData = e.EntData2 = "^[ 41^]z"; }},
      {"nineDigits", [](TEntInfoSettings& e) { e.EntData = e.EntData2 = "^[123456789^]"; }},
      {"eightDigits", [](TEntInfoSettings& e) { e.EntData = e.EntData2 = "^[12345678^]"; }},
      {"unclosed", [](TEntInfoSettings& e) { e.EntData = e.EntData2 = "x^[41"; }},
      {"emptyItem", [](TEntInfoSettings& e) { e.EntData = e.EntData2 = "^[41;;42^]"; }},
      {"blanksAdded", [](TEntInfoSettings& e) { e.EntData = e.EntData2 = "AB  "; e.Block = e.Block2 = true; }},
  };
  for (const TEntCase& c : cases) {
    // The emergency message gives opcode 54, the letter T, and the normal one 53, the letter S,
    // each read from its own half of the settings.
    for (bool emergency : {true, false}) {
      for (bool swap : {false, true}) {
        TEntInfoSettings e;
        c.change(e);
        // The module width of 3 shows only in "blanksAdded": the two typed blanks are dropped and
        // two a module are added, which gives 41 42 and six times 20.
        const TTextMessageRecordV3 r = BuildEntRecord(e, emergency, 3, swap);
        const QByteArray bytes = r.Serialize();
        // Each record is also read back and written again, so the parser must split head, colours
        // and text just as the writer joined them.
        const auto back = TTextMessageRecordV3::Parse(bytes);
        // Stops the test on failure, because the next line reads the parsed record.
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->Serialize(), bytes);
        ExpectKnown(std::string("ent.") + c.name + (emergency ? ".T" : ".S") + (swap ? ".swap" : ""), bytes);
      }
    }
  }
}

TEST(RecordBytesTest, InformationFormatBlock) {
  TTimeSetSettings t;
  // Counts the fields over all sets and lines, six to a line and 72 in all, and every value below
  // is derived from it so that the lines differ in a repeatable way.
  int v = 0;
  for (TInfoSet& set : t.InfoSets) {
    for (TInfoLine& line : set.Lines) {
      // At the start of a line v is a multiple of 6, so this is false for every line. That is why
      // the .zero entries hold 180 zero bytes, 12 lines of 15, before the clock part.
      line.Enabled = v % 3 != 0;
      // Opens the line's bytes: font 6 is sent as 07 and 12 as 0d, while font 0 stays 00.
      line.Font = v % 15;
      line.XPos = v * 7 % 40;
      // Lines that start at 0, 30 and 60 have no row chosen and send ff; the line that starts at 6
      // sends 06.
      line.YPos = v % 5 == 0 ? -1 : v % 8;
      for (TInfoField& f : line.Fields) {
        // The codes repeat every 12 fields, and so do the colours, so every second line of the
        // block has the same field bytes.
        f.Code = (v * 5 + 1) % 60;
        // The colour is the first byte of each field's pair. Swapping turns the run 00 01 02 03
        // into 00 02 01 03 and leaves the codes alone.
        f.Color = v % 4;
        f.Count = v % 10;
        ++v;
      }
    }
  }
  t.InfoSets[0].Analog = 1;
  // Does not fit in a byte, so its low byte 2c is sent, and the clock part begins 01 2c 02.
  t.InfoSets[0].AnalogXPos = 300;
  t.InfoSets[0].AnalogYPos = 2;
  // A second set with the clock on but no place of its own: the block still carries the place from
  // the first set.
  t.InfoSets[1].Analog = 1;
  // The folder and the blank at the end are dropped. The name is written with the low byte first,
  // so the Korean character is 00 ac here and not ac 00 as in the text records.
  t.AnalogFileName = "/x/" + kGa + "clock.frm ";
  for (bool swap : {false, true})
    for (bool zero : {false, true})
      ExpectKnown(std::string("info.") + (swap ? "swap" : "plain") + (zero ? ".zero" : ""), BuildInfoFormatBlock(t, swap, zero));
  // Untouched settings give a block of zeros throughout, even though the option that blanks
  // unticked lines is off.
  ExpectKnown("info.empty", BuildInfoFormatBlock(TTimeSetSettings{}, false, false));
}

}  // namespace
