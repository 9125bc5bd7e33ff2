/*
 * Defines three subcommands, parses the arguments and passes the chosen one's paths to its
 * cubeshot function, whose result becomes the exit code. The option strings are bound by
 * reference: parse fills them, so they are empty before it and must outlive it.
 */
#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

#include "app/save/SaveTool.h"

int main(int argc, char** argv) {
    CLI::App app{"cubeshot-save: inspect and make the game's save files"};
    // Exactly one subcommand must be given, which is why the last return can take normalize for
    // granted.
    app.require_subcommand(1);

    std::string decodeFile;
    auto* decode = app.add_subcommand("decode", "Print the decoded JSON text of a save file");
    decode->add_option("FILE", decodeFile, "The save file")->required();

    std::string jsonFile;
    std::string outFile;
    auto* encode = app.add_subcommand("encode", "Write the encoded save of a JSON text file");
    encode->add_option("JSON_FILE", jsonFile, "The JSON text")->required();
    encode->add_option("OUT", outFile, "The save file to write")->required();

    std::string normalizeFile;
    auto* normalize = app.add_subcommand(
        "normalize", "Load a save file as the game does and print the compact JSON it would write back");
    normalize->add_option("FILE", normalizeFile, "The save file")->required();

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "%s\n\n%s", e.what(), app.help().c_str());
        return 2;
    }
    if (decode->parsed()) return cubeshot::DecodeSave(decodeFile);
    if (encode->parsed()) return cubeshot::EncodeSave(jsonFile, outFile);
    return cubeshot::NormalizeSave(normalizeFile);
}
