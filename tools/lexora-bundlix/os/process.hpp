#pragma once
// Settings of the process as a whole.

namespace lexora::os {

// A closed pipe on an output stream then shows up as a failed write instead of ending the process.
void ignore_broken_pipe_signal();

}  // namespace lexora::os
