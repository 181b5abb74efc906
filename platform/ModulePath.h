#pragma once

#include <QString>

namespace platform {

// The folder of the running executable, whatever the working directory; no trailing "/".
QString ModuleFolder();

// Where the program keeps its own file `name`: beside the executable when it is there
// (a build folder or an unpacked copy), otherwise in the data folder installed with it
// (`dataFolder`, relative to the executable's folder, as bin/ relates to share/folivane/).
// When neither holds the file, the path beside the executable, so that opening it fails
// the way a missing file does.
QString ProgramFilePath(const QString& moduleFolder, const QString& dataFolder, const QString& name);

// The data folder an installed program keeps its files in, relative to its executable's folder.
QString InstalledDataFolder();

// ProgramFilePath for the running executable and the data folder it was installed with.
QString ProgramFilePath(const QString& name);

} // namespace platform
