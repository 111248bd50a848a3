/*
 * Reports a picture's size, type and need for reduction as lines of key, tab and value. The file
 * is only loaded, never reduced.
 */
#include "app/cli/cli_command.h"
#include "app/cli/cli_messenger.h"
#include "core/chart/picture_intake.h"

namespace kanvista::cli {

int RunInfo(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 1) {
    err << "usage: kanvista-chart info PICTURE\n";
    return 2;
  }
  StreamMessenger messenger(err);
  const std::optional<LoadedPicture> loaded = LoadPictureFile(args[0], messenger);
  if (!loaded) return 1;
  out << "width\t" << loaded->picture.width << '\n'
      << "height\t" << loaded->picture.height << '\n'
      << "type\t" << PictureTypeName(loaded->type) << '\n';
  // Only a GIF has this line, so a reader should go by the keys and not by line positions.
  if (loaded->type == PictureType::Gif) out << "colormap\t" << loaded->gifColorMapCount << '\n';
  out << "reduction\t" << (loaded->needsReduction ? "yes" : "no") << '\n';
  return 0;
}

}  // namespace kanvista::cli
