# The core's tests that the WebAssembly build leaves out, as a GoogleTest
# filter: node has no fork (death tests and the tests that run a child as
# another user), no named pipes, no resource limits and no way to fill a
# file system or the memory on purpose; and its file system (NODERAWFS)
# opens a named pipe or a device as if it were a regular file.
set(ZIRVELON_WEB_EXCLUDED
    "SafeFile.FileSizeLimitReportsDiskFull:SafeFile.OnlyWhatTheUserMayWriteIsWritten:SafeFile.FullFileSystemReportsDiskFull:NumberTextsFile.TooBigForTheMemory:NumberTextsFile.LoadsInTwiceItsSize:NumberTextsFile.TooManyOpenFiles:NumberTextsFile.FailuresGiveTheirFileError:NumberTextsFile.OnlyRegularFilesAreRead:SafeFile.FaultsLeaveTheEarlierFileAndNoTemporaryFile")
