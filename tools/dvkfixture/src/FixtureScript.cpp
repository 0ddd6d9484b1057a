// The fixture script: a line per model or picture, model files written when the next one starts.
#include <dvkfixture/ModelFileBuilder.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>

namespace dvkfixture
{
namespace
{

// Runs a script line by line: comments are cut off, the words are split into positional ones and
// key=value options, and the runner acts on the first word. A file line opens a builder, the model
// lines after it add to that builder, and the file is written when the next file line comes or the
// script ends. A png line writes its picture at once and needs no open file. The first failure
// stops the run; files already written stay, and a model file still being built is not written.
bool ToFloat(const std::string& text, float& out)
{
    char* end = nullptr;
    out = std::strtof(text.c_str(), &end);
    // The whole text must be a number, so "12px" fails. Empty text needs its own test, because
    // there the end pointer also rests on a terminator.
    return !text.empty() && end && *end == 0;
}

// "a,b" or "a,b,c" into floats.
bool ToFloats(const std::string& text, size_t count, float* out)
{
    std::stringstream in(text);
    std::string part;
    size_t n = 0;
    // The count is tested before `n` advances, so extra parts fail without writing past `out`.
    while (std::getline(in, part, ','))
        if (n >= count || !ToFloat(part, out[n++]))
            return false;
    return n == count;
}

struct SLine
{
    std::vector<std::string> words;             // positional words
    std::map<std::string, std::string> options; // key=value words
};

// Words are separated by white space, so names and paths can not contain any. The first '='
// divides key from value, later ones belong to the value, and a repeated key keeps its last value.
// A word starting with '=' stays positional.
SLine Split(const std::string& text)
{
    SLine line;
    std::stringstream in(text);
    std::string word;
    while (in >> word)
    {
        const size_t eq = word.find('=');
        if (eq != std::string::npos && eq > 0)
            line.options[word.substr(0, eq)] = word.substr(eq + 1);
        else
            line.words.push_back(word);
    }
    return line;
}

// Holds at most one open model file. mFile is its path and has meaning only while mBuilder is set.
class CScriptRunner
{
  public:
    explicit CScriptRunner(std::filesystem::path base) : mBase(std::move(base)) {}

    bool Run(const SLine& l, std::string& problem)
    {
        // The line must have at least one positional word; RunFixtureScript skips those without.
        const std::string& verb = l.words[0];
        if (verb == "file")
            return l.words.size() == 2 ? StartFile(l.words[1], problem)
                                       : Fail(problem, "file needs one path");
        if (verb == "png")
            return Png(l, problem);
        // Every verb below adds to or changes the open file, so this test comes after file and
        // png, which work without one.
        if (!mBuilder)
            return Fail(problem, "no file line before " + verb);
        float height = 0.0f;
        if (l.options.count("height") && !ToFloat(l.options.at("height"), height))
            return Fail(problem, "bad height");
        if (verb == "quad" || verb == "pick")
        {
            SScreenRect r;
            if (l.words.size() != 6 || !ToFloat(l.words[2], r.left) || !ToFloat(l.words[3], r.top) ||
                !ToFloat(l.words[4], r.right) || !ToFloat(l.words[5], r.bottom))
                return Fail(problem, verb + " needs a name and left top right bottom");
            if (verb == "pick")
            {
                mBuilder->AddPickRect(l.words[1], r, height);
                return true;
            }
            SQuadStyle style;
            if (l.options.count("texture"))
                style.texture = l.options.at("texture");
            if (l.options.count("seting"))
                style.renderSeting = l.options.at("seting");
            // Hexadecimal with alpha first: 80FF0000 is red at about half opacity.
            if (l.options.count("colour"))
                style.colour =
                    static_cast<uint32_t>(std::strtoul(l.options.at("colour").c_str(), nullptr, 16));
            // Any other pivot value leaves the default, the centre.
            if (l.options.count("pivot") && l.options.at("pivot") == "left")
                style.pivot = EPivot::LeftEdge;
            mBuilder->AddQuad(l.words[1], r, height, style);
            return true;
        }
        if (verb == "poly" || verb == "points")
        {
            if (l.words.size() < 2)
                return Fail(problem, verb + " needs a name");
            std::vector<SScreenPoint> corners;
            std::vector<SPoint3> points;
            for (size_t i = 2; i < l.words.size(); ++i)
            {
                float v[3];
                // A poly corner takes exactly two numbers, a point exactly three.
                if (verb == "poly" ? !ToFloats(l.words[i], 2, v) : !ToFloats(l.words[i], 3, v))
                    return Fail(problem, "bad coordinates " + l.words[i]);
                corners.push_back({v[0], v[1]});
                points.push_back({v[0], v[1], v[2]});
            }
            if (verb == "poly")
                mBuilder->AddPickPolygon(l.words[1], corners, height);
            else
                mBuilder->AddPoints(l.words[1], points);
            return true;
        }
        if (verb == "move")
        {
            float d[3];
            if (l.words.size() != 4 || !ToFloat(l.words[1], d[0]) || !ToFloat(l.words[2], d[1]) ||
                !ToFloat(l.words[3], d[2]))
                return Fail(problem, "move needs dx dy dz");
            // This acts on the model added last, so a move line belongs after the line of the
            // model it shifts.
            mBuilder->Translate(d[0], d[1], d[2]);
            return true;
        }
        return Fail(problem, "unknown line " + verb);
    }

    // Writes the open file, if there is one, and closes it. With none open it succeeds without
    // doing anything, so a script of png lines alone ends well.
    bool Finish(std::string& problem)
    {
        if (mBuilder && !mBuilder->Write(mBase / mFile))
            return Fail(problem, "can not write " + mFile.string());
        mBuilder.reset();
        return true;
    }

  private:
    static bool Fail(std::string& problem, const std::string& text)
    {
        problem = text;
        return false;
    }

    bool StartFile(const std::string& path, std::string& problem)
    {
        // The previous file has to be written first, since Finish still needs the old path and
        // builder that are replaced below.
        if (!Finish(problem))
            return false;
        mFile = path;
        mBuilder = std::make_unique<CModelFileBuilder>();
        return true;
    }

    bool Png(const SLine& l, std::string& problem)
    {
        float w = 0, h = 0;
        if (l.words.size() != 5 || !ToFloat(l.words[2], w) || !ToFloat(l.words[3], h))
            return Fail(problem, "png needs a file, width, height and an ARGB colour");
        const auto argb = static_cast<uint32_t>(std::strtoul(l.words[4].c_str(), nullptr, 16));
        // The sizes were read as floats and lose their fraction here: 64.9 becomes 64.
        if (!WriteSolidPng(mBase / l.words[1], static_cast<int>(w), static_cast<int>(h), argb))
            return Fail(problem, "can not write " + l.words[1]);
        return true;
    }

    std::filesystem::path mBase;
    std::filesystem::path mFile;
    std::unique_ptr<CModelFileBuilder> mBuilder;
};

} // namespace

bool RunFixtureScript(const std::string& script, const std::filesystem::path& baseFolder, std::string& error)
{
    CScriptRunner runner(baseFolder);
    std::stringstream in(script);
    std::string text;
    int number = 0;
    std::string problem;
    while (std::getline(in, text))
    {
        // Blank and comment lines count too, so the number in an error matches the line in the
        // script.
        ++number;
        // A '#' starts a comment even within a word, so no name, path or colour can contain one.
        if (const size_t hash = text.find('#'); hash != std::string::npos)
            text.resize(hash);
        const SLine line = Split(text);
        if (line.words.empty())
            continue;
        if (!runner.Run(line, problem))
        {
            // When writing a model file fails at the next file line, the error carries that later
            // line's number.
            error = "line " + std::to_string(number) + ": " + problem;
            return false;
        }
    }
    // No file line follows the last model file, so it is written here; an error at this point has
    // no line number.
    if (!runner.Finish(problem))
    {
        error = problem;
        return false;
    }
    return true;
}

} // namespace dvkfixture
