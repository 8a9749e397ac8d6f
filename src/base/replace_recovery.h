// What a save does when the system's call that swaps the new text in for the
// original fails part-way. The error number tells where the system stopped;
// what it left under each name tells what is safe, so the decision is made
// from the files themselves: the original must end up under the script's own
// name, or failing that the new text, and nothing that may be the only copy of
// either is ever deleted.
#pragma once

// What sits under one of the names involved, told apart by file identity.
enum class FileAt {
  Nothing,   // no file under the name
  Original,  // the file that was there before the save
  NewText,   // the file the save wrote
  Other,     // some other file, or one that could not be identified
};

struct ReplaceScene {
  FileAt target;     // the script's own name
  FileAt backup;     // the backup name handed to the system
  FileAt temporary;  // the temporary file's name
};

enum class ReplaceRecovery {
  Saved,            // the new text is under the script's name; a backup of the original may go
  OriginalKept,     // the original is under the script's name; the new text may go; the save failed
  RestoreOriginal,  // the name is free and the original waits under the backup name: move it back
  PlaceNewText,     // the name is free and the original is nowhere: the new text is all there is, move it there
  LeaveAll,         // something unknown holds the name, or nothing is left: touch nothing; the save failed
};

ReplaceRecovery DecideReplaceRecovery(const ReplaceScene& scene);
