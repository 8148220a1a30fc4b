#pragma once
// Files written whole or not at all: the platform's staged files, as the tool's workers use
// them (staged by a worker, committed later by the thread that reports in input order).

#include "platform/StagedFile.h"

namespace scrivet::cli {

using platform::StagedFile;
using platform::WriteFileAtomically;

}  // namespace scrivet::cli
