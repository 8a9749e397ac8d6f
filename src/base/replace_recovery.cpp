#include "base/replace_recovery.h"

ReplaceRecovery DecideReplaceRecovery(const ReplaceScene& scene) {
  switch (scene.target) {
    case FileAt::NewText:
      return ReplaceRecovery::Saved;
    case FileAt::Original:
      return ReplaceRecovery::OriginalKept;
    case FileAt::Other:
      // Another program put a file there meanwhile: it is not ours to move or
      // overwrite, and the copies we hold stay where they are.
      return ReplaceRecovery::LeaveAll;
    case FileAt::Nothing:
      break;
  }
  if (scene.backup == FileAt::Original) return ReplaceRecovery::RestoreOriginal;
  if (scene.temporary == FileAt::NewText) return ReplaceRecovery::PlaceNewText;
  return ReplaceRecovery::LeaveAll;
}
