/*
 * Turns the information display settings into a 253-byte block, and such a block into bytes and
 * back. InfoFormatBlockOf fills a zeroed block from the settings; Serialize and Parse then walk
 * the same fields in the same order, so a change to one needs the same change in the other. Parse
 * gives the bytes as they stand: the colour swap and the font shift made while building are not
 * undone.
 */
#include "records/InfoFormatBlock.h"

#include "link/DeviceText.h"
#include "platform/FileNames.h"
#include "platform/TextTrim.h"
#include "schedule/ScheduleCodes.h"

namespace {

uint8_t Byte(int v) { return static_cast<uint8_t>(v & 0xFF); }

uint8_t Swap12(int v, bool swap) {
  if (swap && v == 1) return 2;
  if (swap && v == 2) return 1;
  return Byte(v);
}

}  // namespace

QByteArray TInfoFormatBlock::Serialize() const {
  QByteArray b;
  b.reserve(Size);
  for (const auto& set : Lines) {
    for (const TInfoFormatLine& line : set) {
      b.append(static_cast<char>(line.Font));
      b.append(static_cast<char>(line.X));
      b.append(static_cast<char>(line.Y));
      for (const TInfoFormatField& f : line.Fields) {
        b.append(static_cast<char>(f.Colour));
        b.append(static_cast<char>(f.Code));
      }
    }
  }
  // The twelve lines of 3 + 6 x 2 = 15 bytes end here, at offset 180.
  b.append(static_cast<char>(Analog));
  b.append(static_cast<char>(AnalogX));
  b.append(static_cast<char>(AnalogY));
  b.append(reinterpret_cast<const char*>(ClockName.data()), NameBytes);
  return b;
}

TInfoFormatBlock TInfoFormatBlock::Parse(const QByteArray& bytes) {
  // Cutting and zero-filling to exactly Size first lets next() step through all the fields without
  // a length check.
  const QByteArray in = bytes.left(Size).leftJustified(Size, '\0');
  int at = 0;
  auto next = [&] { return static_cast<uint8_t>(in.at(at++)); };
  TInfoFormatBlock block;
  for (auto& set : block.Lines) {
    for (TInfoFormatLine& line : set) {
      line.Font = next();
      line.X = next();
      line.Y = next();
      for (TInfoFormatField& f : line.Fields) {
        f.Colour = next();
        f.Code = next();
      }
    }
  }
  block.Analog = next();
  block.AnalogX = next();
  block.AnalogY = next();
  for (uint8_t& c : block.ClockName) c = next();
  return block;
}

TInfoFormatBlock InfoFormatBlockOf(const TTimeSetSettings& timeSet, bool swapRedGreen, bool zeroDisabledLines) {
  TInfoFormatBlock block;
  for (size_t s = 0; s < 3; ++s) {
    for (size_t l = 0; l < 4; ++l) {
      const TInfoLine& line = timeSet.InfoSets[s].Lines[l];
      // The skipped line keeps the zeros it was created with.
      if (zeroDisabledLines && !line.Enabled) continue;
      TInfoFormatLine& out = block.Lines[s][l];
      // Stored 0 stays 0 and the rest move up by one: 1 goes out as 2.
      out.Font = line.Font == 0 ? 0 : Byte(line.Font + 1);
      out.X = Byte(line.XPos);
      out.Y = Byte(line.YPos);
      for (size_t k = 0; k < 6; ++k) {
        const TInfoField& field = line.Fields[k];
        out.Fields[k] = {Swap12(field.Color, swapRedGreen), Byte(InfoFieldCode(static_cast<unsigned>(field.Code)))};
      }
    }
  }
  const TInfoSet& first = timeSet.InfoSets[0];
  block.Analog = Byte(first.Analog);
  block.AnalogX = Byte(first.AnalogXPos);
  block.AnalogY = Byte(first.AnalogYPos);
  const QString name = TrimRight(platform::FileNamePart(timeSet.AnalogFileName));
  // A blank name leaves ClockName all zeros.
  if (!name.trimmed().isEmpty()) {
    const TDeviceText device = ToDeviceText(DeviceFileName(name));
    // The copy takes a fixed NameBytes elements, so the device text must hold at least that many.
    std::copy_n(device.begin(), TInfoFormatBlock::NameBytes, block.ClockName.begin());
  }
  return block;
}
