// dvkfixture: runs fixture scripts that write model, pick-mesh and point-set files and PNG pictures.
// Usage: dvkfixture SCRIPT [OUTPUT_FOLDER]   (paths in the script are relative to the output folder,
// by default the working folder)
#include <dvkfixture/ModelFileBuilder.h>

#include <cstdio>
#include <fstream>
#include <sstream>

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3)
    {
        std::fprintf(stderr, "usage: dvkfixture SCRIPT [OUTPUT_FOLDER]\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in)
    {
        std::fprintf(stderr, "dvkfixture: can not read %s\n", argv[1]);
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    if (!dvkfixture::RunFixtureScript(text.str(), argc == 3 ? argv[2] : ".", error))
    {
        std::fprintf(stderr, "dvkfixture: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    return 0;
}
