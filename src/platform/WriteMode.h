#pragma once
// How a file is saved: a document the operator keeps goes through the whole-file writer; a working
// store, and a file made from built-in defaults (which holds nothing the operator made), is
// written plainly, with no flush to the disk.
namespace platform {

enum class TWriteMode { Whole, Plain };

}  // namespace platform
