/*
 * Turns DirectX .x files into XMesh faces for the catalogue. precheck reads the 16-byte header and
 * then XWalk walks the whole text or binary structure the way the model reader's parser will,
 * checking every count against the limits and the bytes left. Only a file that passes is handed to
 * Assimp, whose library is opened on first use through assimpApi. loadMemory then flattens the
 * imported meshes into faces with Y flipped, winding reversed and each mesh's diffuse colour,
 * rejecting bad indices, huge coordinates and faceless files. loadFile adds the file checks and
 * puts the path into every message.
 */
#include "xmeshloader.h"

#include <QFile>
#include <QFileInfo>

#include "lazylibrary.h"

#include <assimp/cimport.h>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

namespace geometry
{

namespace
{

#ifndef ZOLVIK_ASSIMP_LIBRARY
// The default library name, used when the build does not define one.
#define ZOLVIK_ASSIMP_LIBRARY "libassimp.so"
#endif

// The model reader's library is opened when the first .x model is read, not at start-up: most
// sessions never read one, and it is large, with libraries of its own.
struct AssimpApi {
    // Entry points resolved by name from the lazily opened library; they stay null until
    // resolution succeeds.
    decltype(&::aiImportFileFromMemory) importFromMemory = nullptr;
    decltype(&::aiReleaseImport) release = nullptr;
    decltype(&::aiGetErrorString) errorString = nullptr;
    decltype(&::aiGetMaterialColor) materialColor = nullptr;
};

// Its functions, or null with the reason in error when the library cannot be used.
const AssimpApi *assimpApi(QString *error)
{
    // The bare file name and the configured name are both given to LazyLibrary.
    static app::LazyLibrary library(
        {QFileInfo(QStringLiteral(ZOLVIK_ASSIMP_LIBRARY)).fileName(), QStringLiteral(ZOLVIK_ASSIMP_LIBRARY)});
    static AssimpApi api;
    static QString failure;
    // A static initialiser, so resolution runs only on the first call, even with several threads.
    // The && chain stops at the first missing symbol, and failure keeps its reason for every later
    // caller.
    static const bool ok = library.resolve(api.importFromMemory, "aiImportFileFromMemory", &failure) &&
                           library.resolve(api.release, "aiReleaseImport", &failure) &&
                           library.resolve(api.errorString, "aiGetErrorString", &failure) &&
                           library.resolve(api.materialColor, "aiGetMaterialColor", &failure);
    if (!ok && error) *error = failure;
    return ok ? &api : nullptr;
}

// The imported scene, released when it goes.
struct ImportedScene {
    // Releases the import on every return path out of loadMemory, including the exception
    // handlers.
    const AssimpApi &api;
    const aiScene *scene;
    ~ImportedScene()
    {
        if (scene) api.release(scene);
    }
};

QString tooMany(qint64 n)
{
    return QStringLiteral("Файл .x объявляет слишком большое число элементов (%1)").arg(n);
}

// Walks a file the way the model reader's parser reads it, keeping nothing, so that every count
// is checked where the parser takes it for one: the sizes of the vertex, face, normal, texture
// coordinate, colour, weight and key lists, and the index count of each face. Numbers that are
// data (coordinates, the float bit patterns of vertex declarations, key times) are not counts and
// are read as the parser reads them. A file the walk cannot follow to its end is refused here, so
// the parser never sees a file whose structure was not checked.
class XWalk
{
public:
    // pos_ starts at 16 to pass over the header that precheck has already checked.
    XWalk(const QByteArray &data, bool binary, int floatSize, const XLoadLimits &limits)
        : d_(data.constData()), end_(data.size()), binary_(binary), floatSize_(floatSize), limits_(limits)
    {
    }

    // An empty result means the walk reached the end of the data without refusing anything.
    QString run()
    {
        try {
            file();
        } catch (const Refused &r) {
            return r.message;
        }
        return {};
    }

private:
    // Thrown anywhere in the walk and caught only in run, so one refusal unwinds any depth of
    // nesting.
    struct Refused {
        QString message;
    };

    const char *d_;
    qint64 pos_ = 16;
    qint64 end_;
    bool binary_;
    int floatSize_;
    const XLoadLimits &limits_;
    // Numbers still owed by the current binary int or float list. readInt and readFloat read a new
    // list header only when this reaches 0.
    quint32 binCount_ = 0; // numbers left in the binary list being read
    // Set by readInt, so that count can tell a number read with a minus sign, which it receives
    // already wrapped to unsigned.
    bool lastNegative_ = false;
    int depth_ = 0;
    // Totals over every mesh in the file, so the limits apply to the whole file and not to each
    // mesh.
    qint64 vertices_ = 0, faces_ = 0, corners_ = 0;
    const char *numberContext_ = nullptr; // what a missing number is reported as

    // Caps the nesting of frame, the only recursion the walk has that a file can drive.
    static constexpr int MaxDepth = 200;

    // ---- reporting

    int lineAt(qint64 pos) const { return 1 + int(std::count(d_, d_ + std::min(pos, end_), '\n')); }
    [[noreturn]] void fail(const QString &why) const
    {
        // Binary files get no line number, since counting '\n' bytes means nothing there.
        if (binary_) throw Refused{QStringLiteral("Ошибка чтения файла .x: ") + why};
        throw Refused{QStringLiteral("Ошибка чтения файла .x: строка %1: ").arg(lineAt(pos_)) + why};
    }
    [[noreturn]] void broken(const QString &why) const
    {
        throw Refused{QStringLiteral("Файл .x повреждён: ") + why};
    }
    [[noreturn]] void truncated() const { broken(QStringLiteral("данные обрываются")); }
    // Clamped at 0 because binary tokens of fixed size can move pos_ past end_.
    qint64 left() const { return std::max<qint64>(0, end_ - pos_); }

    // A count the parser allocates by, or loops over: not negative, within the limit, and no
    // longer than the rest of the file can hold at minBytes an element.
    quint32 count(quint32 n, qint64 limit, qint64 minBytes)
    {
        // "-5" arrives as 4294967291 and is reported as -5 through 0u - n; "-0" is allowed.
        if (lastNegative_ && n != 0)
            broken(QStringLiteral("отрицательное число элементов (-%1)").arg(quint32(0u - n)));
        // The limit passed in is what remains of the file-wide budget, so an earlier mesh can make
        // a later count too many.
        if (qint64(n) > limit) throw Refused{tooMany(n)};
        // Example: 10 text vertices need at least 10 × 3 × 2 = 60 bytes, so with 50 bytes left the
        // file is reported as cut off before any loop runs.
        if (qint64(n) * minBytes > left()) truncated();
        return n;
    }
    // Least bytes one number takes: "0;" in text, its bytes in a binary list.
    qint64 intBytes() const { return binary_ ? 4 : 2; }
    // In binary, a float is as wide as the header says (4 or 8 bytes).
    qint64 floatBytes() const { return binary_ ? floatSize_ : 2; }

    // ---- tokens, as the parser splits them

    static bool space(char c) { return std::isspace(static_cast<unsigned char>(c)); }
    static bool digit(char c) { return c >= '0' && c <= '9'; }
    // Look-ahead past the end yields '\0', as at the end of the parser's buffer, so no reads go
    // beyond the data.
    char at(qint64 i) const { return i < end_ ? d_[i] : '\0'; } // the parser's buffer ends in a zero

    void skipSpace()
    {
        for (;;) {
            while (pos_ < end_ && space(d_[pos_]))
                ++pos_;
            if (pos_ >= end_) return;
            // Both "//" and "#" comments run to the end of the line, and the line break is
            // consumed.
            if ((d_[pos_] == '/' && at(pos_ + 1) == '/') || d_[pos_] == '#') {
                while (pos_ < end_ && d_[pos_] != '\n' && d_[pos_] != '\r')
                    ++pos_;
                if (pos_ < end_) ++pos_;
            } else {
                return;
            }
        }
    }

    // Callers check that two bytes remain before calling; memcpy avoids unaligned reads.
    quint16 word()
    {
        quint16 v;
        std::memcpy(&v, d_ + pos_, 2);
        pos_ += 2;
        return v;
    }
    // Callers check that four bytes remain before calling.
    quint32 dword()
    {
        quint32 v;
        std::memcpy(&v, d_ + pos_, 4);
        pos_ += 4;
        return v; // binary files are little-endian, as is every machine we run on
    }

    std::string_view token()
    {
        if (!binary_) {
            skipSpace();
            if (pos_ >= end_) return {};
            const qint64 s = pos_;
            // A word ends at white space or at punctuation; punctuation is a token by itself. So
            // "3;}" gives "3", ";", "}" in turn.
            while (pos_ < end_ && !space(d_[pos_])) {
                const char c = d_[pos_];
                if (c == ';' || c == '}' || c == '{' || c == ',') {
                    if (pos_ == s) ++pos_;
                    break;
                }
                ++pos_;
            }
            return {d_ + s, size_t(pos_ - s)};
        }
        // In binary, an empty view means either the data has ended or the token code is one the
        // parser does not know; callers treat both as end of file.
        if (end_ - pos_ < 2) return {};
        const quint16 tok = word();
        switch (tok) {
        case 1:   // name
        case 2: { // string, followed by its terminator
            if (end_ - pos_ < 4) return {};
            const quint32 len = dword();
            if (qint64(len) > end_ - pos_) truncated();
            const std::string_view s(d_ + pos_, len);
            // A string is followed by a two-byte terminator that is not part of its text.
            pos_ += len + (tok == 2 ? 2 : 0);
            return s;
        }
        case 3:
            pos_ += 4;
            // Placeholders for binary values that the structure walk has no use for; they never
            // equal a name a caller looks for.
            return "<integer>";
        case 5:
            pos_ += 16;
            return "<guid>";
        case 6:
        case 7: {
            const qint64 size = tok == 6 ? 4 : floatSize_;
            if (end_ - pos_ < 4) return {};
            const qint64 len = dword();
            // len is widened before the multiplication, so a huge count cannot wrap around and
            // pass the check.
            if (len * size > end_ - pos_) truncated();
            pos_ += len * size;
            return "<list>";
        }
        case 0x0a:
            return "{";
        case 0x0b:
            return "}";
        case 0x13:
            return ",";
        case 0x14:
            return ";";
        case 0x1f:
            return "template";
        default:
            // punctuation and type keywords; the parser ends the file at any other token
            if ((tok >= 0x0c && tok <= 0x12) || (tok >= 0x28 && tok <= 0x34)) return "<keyword>";
            return {};
        }
    }

    void expect(std::string_view what)
    {
        if (token() != what)
            fail(QStringLiteral("ожидается «%1»").arg(QString::fromLatin1(what.data(), int(what.size()))));
    }
    void separator()
    {
        if (binary_) return;
        const std::string_view t = token();
        // In text, every number must be followed by ',' or ';'; binary lists have no separators.
        if (t != "," && t != ";") fail(QStringLiteral("ожидается разделитель («;» или «,»)"));
    }
    void semicolon()
    {
        if (!binary_) expect(";");
    }
    void optionalSeparator()
    {
        if (binary_) return;
        skipSpace();
        // Consumes at most one, for lists that end an element with ";,".
        if (pos_ < end_ && (d_[pos_] == ';' || d_[pos_] == ',')) ++pos_;
    }
    void head()
    {
        // Allows one token, the object's name, before '{', as in "Mesh body {"; anything else
        // there fails.
        if (token() != "{") expect("{");
    }
    void missingNumber() const
    {
        // Inside a list whose length has already been read, a missing number means the list is
        // damaged, and it is reported that way instead of as a syntax error.
        if (numberContext_) broken(QString::fromUtf8(numberContext_));
        fail(QStringLiteral("ожидается число"));
    }

    quint32 readInt()
    {
        lastNegative_ = false;
        // A binary number comes either from an int list (token 6, whose count is read here) or as
        // a single token such as an integer, whose code is consumed and counted as a one-number
        // list.
        if (binary_) {
            if (binCount_ == 0 && end_ - pos_ >= 2) {
                const quint16 t = word();
                if (t == 6 && end_ - pos_ >= 4) {
                    binCount_ = dword();
                    if (qint64(binCount_) * 4 > end_ - pos_) truncated();
                } else {
                    binCount_ = 1;
                }
            }
            --binCount_;
            if (end_ - pos_ >= 4) return dword();
            // Data that ends early yields 0 and moves to the end, so the next token reads as end
            // of file.
            pos_ = end_;
            return 0;
        }
        skipSpace();
        const bool negative = at(pos_) == '-';
        if (negative) ++pos_;
        if (!digit(at(pos_))) missingNumber();
        quint32 n = 0;
        while (pos_ < end_ && digit(d_[pos_]))
            n = n * 10 + quint32(d_[pos_++] - '0');
        separator();
        lastNegative_ = negative;
        return negative ? 0u - n : n;
    }

    void readFloat()
    {
        if (binary_) {
            if (binCount_ == 0 && end_ - pos_ >= 2) {
                const quint16 t = word();
                if (t == 7 && end_ - pos_ >= 4) {
                    binCount_ = dword();
                    if (qint64(binCount_) * floatSize_ > end_ - pos_) truncated();
                } else {
                    binCount_ = 1;
                }
            }
            --binCount_;
            if (end_ - pos_ >= floatSize_)
                pos_ += floatSize_;
            else
                pos_ = end_;
            return;
        }
        skipSpace();
        auto startsWith = [&](const char *s) {
            const qint64 n = qint64(std::strlen(s));
            return n <= end_ - pos_ && std::memcmp(d_ + pos_, s, size_t(n)) == 0;
        };
        if (startsWith("-1.#IND00") || startsWith("1.#IND00")) {
            pos_ += 9; // as the parser does, for both spellings
            separator();
            return;
        }
        if (startsWith("1.#QNAN0")) {
            pos_ += 8;
            separator();
            return;
        }
        // Besides the IND and QNAN spellings, "nan", "inf" and "infinity" are accepted in any
        // letter case, after an optional sign.
        if (at(pos_) == '-' || at(pos_) == '+') ++pos_;
        auto word3 = [&](const char *w) {
            for (int k = 0; k < 3; ++k)
                if (std::tolower(static_cast<unsigned char>(at(pos_ + k))) != w[k]) return false;
            return true;
        };
        if (word3("nan")) {
            pos_ += 3;
        } else if (word3("inf")) {
            pos_ += 3;
            if (pos_ + 5 <= end_ && QByteArray(d_ + pos_, 5).toLower() == "inity") pos_ += 5;
        } else {
            // A comma also counts as a decimal point when a digit follows it; a trailing '.' and
            // an exponent are both allowed.
            const bool point = at(pos_) == '.' || at(pos_) == ',';
            if (!digit(at(pos_)) && !(point && digit(at(pos_ + 1)))) missingNumber();
            while (digit(at(pos_)))
                ++pos_;
            if ((at(pos_) == '.' || at(pos_) == ',') && digit(at(pos_ + 1))) {
                ++pos_;
                while (digit(at(pos_)))
                    ++pos_;
            } else if (at(pos_) == '.') {
                ++pos_;
            }
            if (at(pos_) == 'e' || at(pos_) == 'E') {
                ++pos_;
                if (at(pos_) == '-' || at(pos_) == '+') ++pos_;
                while (digit(at(pos_)))
                    ++pos_;
            }
        }
        separator();
    }

    void floats(int n)
    {
        for (int k = 0; k < n; ++k)
            readFloat();
    }
    // A vector is its components, each with its own separator, then an optional list separator, as
    // in "1.0;2.0;3.0;,".
    void vector(int n)
    {
        floats(n);
        optionalSeparator();
    }

    void string()
    {
        if (binary_) {
            token();
            return;
        }
        skipSpace();
        // A text string must be quoted and followed directly by ';'; an unclosed quote fails at
        // the end of the data.
        if (at(pos_) != '"') fail(QStringLiteral("ожидается строка в кавычках"));
        ++pos_;
        while (pos_ < end_ && d_[pos_] != '"')
            ++pos_;
        if (pos_ >= end_ - 1 || d_[pos_ + 1] != ';') fail(QStringLiteral("строка не закончена"));
        pos_ += 2;
    }

    // ---- data objects

    struct Nest {
        // Counts one level of nesting for its lifetime, so the depth drops again however frame is
        // left.
        XWalk &w;
        explicit Nest(XWalk &walk) : w(walk)
        {
            if (++w.depth_ > MaxDepth) w.broken(QStringLiteral("слишком глубокая вложенность"));
        }
        ~Nest() { --w.depth_; }
    };

    void endOfFile(const char *inside) const
    {
        fail(QStringLiteral("файл кончается внутри ") + QString::fromUtf8(inside));
    }

    // Skips to the first '{' and then to its matching '}', counting nested braces; binary lists
    // are skipped whole by token.
    void unknown()
    {
        for (;;) {
            const std::string_view t = token();
            if (t.empty()) endOfFile("неизвестного объекта");
            if (t == "{") break;
        }
        for (int open = 1; open > 0;) {
            const std::string_view t = token();
            if (t.empty()) endOfFile("неизвестного объекта");
            if (t == "{")
                ++open;
            else if (t == "}")
                --open;
        }
    }

    void file()
    {
        for (;;) {
            const std::string_view t = token();
            // The end of the data at the top level is the only normal end of the walk; a stray "}"
            // there is ignored.
            if (t.empty()) return;
            if (t == "template")
                templ();
            else if (t == "Frame")
                frame();
            else if (t == "Mesh")
                mesh();
            else if (t == "AnimTicksPerSecond") {
                head();
                readInt();
                expect("}");
            } else if (t == "AnimationSet")
                animationSet();
            else if (t == "Material")
                material();
            else if (t != "}")
                unknown();
        }
    }

    void templ()
    {
        head();
        // The template body is skipped up to its first '}'.
        token(); // its identifier
        for (;;) {
            const std::string_view t = token();
            if (t == "}") return;
            if (t.empty()) endOfFile("шаблона");
        }
    }

    void frame()
    {
        Nest nest(*this);
        head();
        for (;;) {
            const std::string_view t = token();
            if (t.empty()) endOfFile("фрейма");
            if (t == "}") return;
            if (t == "Frame")
                frame();
            else if (t == "FrameTransformMatrix") {
                head();
                floats(16);
                semicolon();
                expect("}");
            } else if (t == "Mesh")
                mesh();
            else
                unknown();
        }
    }

    struct MeshState {
        quint32 vertices = 0, faces = 0, normals = 0;
        int texSets = 0, colorSets = 0;
        bool materialList = false;
    };

    void mesh()
    {
        head();
        MeshState m;
        // Each vertex needs at least three floats. The budget left is the limit less the vertices
        // of earlier meshes: with MaxVertices 100000 and 60000 already read, this mesh may declare
        // at most 40000.
        m.vertices = count(readInt(), limits_.MaxVertices - vertices_, 3 * floatBytes());
        vertices_ += m.vertices;
        for (quint32 v = 0; v < m.vertices; ++v)
            vector(3);
        m.faces = count(readInt(), limits_.MaxFaces - faces_, intBytes());
        faces_ += m.faces;
        faceList(m.vertices, m.faces, true, QStringLiteral("номер вершины вне списка"));
        for (;;) {
            const std::string_view t = token();
            if (t.empty()) endOfFile("сетки");
            if (t == "}") return;
            if (t == "MeshNormals")
                normals(m);
            else if (t == "MeshTextureCoords")
                perVertex(m, m.texSets, 2, QStringLiteral("текстурных координат"));
            else if (t == "MeshVertexColors")
                perVertex(m, m.colorSets, 4, QStringLiteral("цветов вершин"));
            else if (t == "MeshMaterialList")
                materialList(m);
            else if (t == "XSkinMeshHeader") {
                head();
                readInt();
                readInt();
                readInt();
                expect("}");
            } else if (t == "SkinWeights")
                skinWeights(m);
            else if (t == "DeclData")
                declData();
            else
                unknown();
        }
    }

    // Faces: an index count and that many indices each, every index inside a list of size
    // listSize. Each face's corners count towards the vertex limit once (positions only), since
    // the reader gives every corner a vertex of its own.
    void faceList(quint32 listSize, quint32 faces, bool corners, const QString &outside)
    {
        // Set for the whole list, so a missing index or count inside it is reported as a damaged
        // face list.
        numberContext_ = "список граней нарушен";
        for (quint32 f = 0; f < faces; ++f) {
            // Each face's own index count is checked too; for example, three faces of four indices
            // add 12 corners.
            const quint32 n = count(readInt(), limits_.MaxVertices - (corners ? corners_ : 0), intBytes());
            if (corners) corners_ += n;
            for (quint32 c = 0; c < n; ++c) {
                const quint32 idx = readInt();
                if (idx >= listSize) broken(outside);
            }
            optionalSeparator();
        }
        numberContext_ = nullptr;
    }

    void normals(MeshState &m)
    {
        head();
        m.normals = count(readInt(), limits_.MaxVertices, 3 * floatBytes());
        for (quint32 v = 0; v < m.normals; ++v)
            vector(3);
        const quint32 faces = readInt();
        // The normals must describe exactly the mesh's faces, one normal face per mesh face.
        if (faces != m.faces) broken(QStringLiteral("число граней нормалей не равно числу граней сетки"));
        faceList(m.normals, faces, false, QStringLiteral("номер вершины вне списка нормалей"));
        expect("}");
    }

    // Texture coordinates and vertex colours: one entry per vertex, at most eight sets.
    void perVertex(MeshState &m, int &sets, int numbers, const QString &what)
    {
        head();
        // Vertex colours carry a vertex index and four floats (RGBA) per entry; texture
        // coordinates carry two floats.
        if (++sets > 8) broken(QStringLiteral("слишком много наборов ") + what);
        const quint32 n = count(readInt(), limits_.MaxVertices, numbers * floatBytes());
        if (n != m.vertices)
            broken(QStringLiteral("число ") + what + QStringLiteral(" не равно числу вершин"));
        for (quint32 k = 0; k < n; ++k) {
            if (numbers == 4) {
                if (readInt() >= m.vertices) broken(QStringLiteral("номер вершины вне списка"));
                vector(4);
                optionalSeparator(); // some exporters put one more separator after a colour
            } else {
                vector(2);
            }
        }
        expect("}");
    }

    void materialList(MeshState &m)
    {
        head();
        // The reader keeps one material number per face and takes a second list's numbers for
        // faces that do not exist; a single number stands for every face.
        if (m.materialList) broken(QStringLiteral("у сетки два списка материалов"));
        m.materialList = true;
        readInt(); // the number of materials, which the reader does not use
        const quint32 n = readInt();
        // Example: a mesh of 12 faces accepts 12 numbers, or a single number for all 12.
        if (n != m.faces && n != 1) broken(QStringLiteral("число номеров материалов не равно числу граней"));
        if (m.faces == 0 && n > 0) broken(QStringLiteral("номера материалов без граней"));
        quint32 maxIndex = 0;
        for (quint32 k = 0; k < n; ++k)
            maxIndex = std::max(maxIndex, readInt());
        // A ';' directly after the number list is consumed so that it is not read as a token.
        if (!binary_ && pos_ < end_ && d_[pos_] == ';') ++pos_;
        quint32 materials = 0;
        for (;;) {
            const std::string_view t = token();
            if (t.empty()) endOfFile("списка материалов");
            if (t == "}") break;
            // A reference by name counts as one material, the same as an inline Material block.
            if (t == "{") { // a reference to a material defined elsewhere
                token();
                expect("}");
                ++materials;
            } else if (t == "Material") {
                material();
                ++materials;
            } else if (t != ";") {
                unknown();
            }
        }
        // The reader looks materials up by these numbers without checking them.
        if (n > 0 && maxIndex >= materials)
            broken(QStringLiteral("грани ссылаются на отсутствующий материал"));
    }

    void material()
    {
        head();
        // Diffuse RGBA, then the specular power, then specular RGB and emissive RGB.
        vector(4); // diffuse colour
        readFloat();
        vector(3); // specular
        vector(3); // emissive
        for (;;) {
            const std::string_view t = token();
            if (t.empty()) endOfFile("материала");
            if (t == "}") return;
            if (t == "TextureFilename" || t == "TextureFileName" || t == "NormalmapFilename" ||
                t == "NormalmapFileName") {
                head();
                string();
                expect("}");
            } else {
                unknown();
            }
        }
    }

    void skinWeights(const MeshState &m)
    {
        head();
        string(); // the frame the bone moves
        numberContext_ = "список весов нарушен";
        // The list holds n vertex indices followed by n weights, so each entry needs at least one
        // int and one float.
        const quint32 n = count(readInt(), limits_.MaxVertices, intBytes() + floatBytes());
        for (quint32 k = 0; k < n; ++k)
            if (readInt() >= m.vertices) broken(QStringLiteral("вес относится к вершине вне списка"));
        numberContext_ = nullptr;
        floats(int(n));
        floats(16); // offset matrix
        semicolon();
        expect("}");
    }

    // Vertex declarations: element descriptions and the vertex data as DWORDs, many of them the
    // bit patterns of floats. The reader passes over the block as over any it does not know; its
    // two counts are checked against what the block holds before the block is passed over.
    void declData()
    {
        const qint64 start = pos_;
        const quint32 listLeft = binCount_;
        try {
            head();
            numberContext_ = "объявление вершин (DeclData) нарушено";
            // Up to 64 elements of four numbers each, then up to MaxVertices × 32 data DWORDs.
            const quint32 elements = count(readInt(), 64, 4 * intBytes());
            for (quint32 e = 0; e < elements; ++e) {
                for (int k = 0; k < 4; ++k)
                    readInt();
                optionalSeparator();
            }
            const quint32 n = count(readInt(), qint64(limits_.MaxVertices) * 32, intBytes());
            for (quint32 k = 0; k < n; ++k)
                readInt();
            optionalSeparator();
            // A binary list longer than its declared numbers means the block holds more than it
            // says.
            if (binary_ && binCount_ != 0) missingNumber();
            numberContext_ = nullptr;
            if (token() != "}") broken(QStringLiteral("объявление вершин (DeclData) длиннее своих чисел"));
        } catch (const Refused &) {
            numberContext_ = nullptr;
            throw;
        }
        // Rewound so that the block is passed over exactly as any unknown block, with the list
        // state as it was before it.
        pos_ = start;
        binCount_ = listLeft;
        unknown();
    }

    void animationSet()
    {
        head();
        for (;;) {
            const std::string_view t = token();
            if (t.empty()) endOfFile("набора анимаций");
            if (t == "}") return;
            if (t == "Animation")
                animation();
            else
                unknown();
        }
    }

    void animation()
    {
        head();
        for (;;) {
            const std::string_view t = token();
            if (t.empty()) endOfFile("анимации");
            if (t == "}") return;
            if (t == "AnimationKey")
                animationKey();
            else if (t == "{") { // the frame it moves
                token();
                expect("}");
            } else
                unknown();
        }
    }

    void animationKey()
    {
        head();
        const quint32 type = readInt();
        // Numbers per key by key type: 4 for type 0, 3 for types 1 and 2, 16 for types 3 and 4.
        // Any other type is refused.
        const int numbers = type == 0 ? 4 : type == 1 || type == 2 ? 3 : type == 3 || type == 4 ? 16 : 0;
        if (numbers == 0) broken(QStringLiteral("неизвестный вид ключей анимации (%1)").arg(type));
        const quint32 keys = count(readInt(), limits_.MaxVertices, 2 * intBytes() + numbers * floatBytes());
        for (quint32 k = 0; k < keys; ++k) {
            readInt(); // time
            // Each key holds a time, then a value count that must equal the type's count, then the
            // values.
            if (readInt() != quint32(numbers)) broken(QStringLiteral("ключ анимации нарушен"));
            if (numbers == 3) {
                vector(3);
            } else {
                floats(numbers);
                semicolon();
            }
            separator();
        }
        expect("}");
    }
};

scene::RgbLong toRgbLong(float r, float g, float b)
{
    // Example: 1.0 × 256 = 256 is clamped to 255, and 0.5 gives 128. A non-finite component gives
    // 0. Red goes in the low byte.
    auto comp = [](float f) {
        if (!std::isfinite(f)) return 0;
        const long v = std::lround(double(f) * 256.0);
        return int(std::clamp(v, 0L, 255L));
    };
    return comp(r) | (comp(g) << 8) | (comp(b) << 16);
}

} // namespace

QString XMeshLoader::precheck(const QByteArray &data, const XLoadLimits &limits)
{
    // The size is checked first, so an oversized buffer is never walked.
    if (data.size() > limits.MaxFileBytes)
        return QStringLiteral("Файл .x слишком велик (%1 байт)").arg(data.size());
    if (data.size() < 16 || !data.startsWith("xof "))
        return QStringLiteral("Файл не является файлом формата .x");
    // Header layout: "xof " at bytes 0–3, the format at 8–11 and the float width at 12–15.
    const QByteArray format = data.mid(8, 4);
    const QByteArray floatBits = data.mid(12, 4);
    if (floatBits != "0032" && floatBits != "0064")
        return QStringLiteral("Файл .x повреждён: неизвестная разрядность чисел");
    if (format == "tzip" || format == "bzip")
        return QStringLiteral(
            "Сжатые файлы .x не поддерживаются; сохраните файл в текстовом или двоичном виде");
    if (format != "txt " && format != "bin ")
        return QStringLiteral("Файл .x повреждён: неизвестный формат данных");
    // A "0064" header makes binary floats 8 bytes wide; otherwise they are 4 bytes.
    return XWalk(data, format == "bin ", floatBits == "0064" ? 8 : 4, limits).run();
}

bool XMeshLoader::loadFile(const QString &path, XMesh &out, QString &error, const XLoadLimits &limits)
{
    out = XMesh{};
    QFile f(path);
    // Every failure names the path in its message; on any false return, out is left empty.
    if (!f.exists()) {
        error = QStringLiteral("Файл ") + path + QStringLiteral(" не найден");
        return false;
    }
    if (f.size() > limits.MaxFileBytes) {
        error = QStringLiteral("Файл ") + path + QStringLiteral(": слишком велик (%1 байт)").arg(f.size());
        return false;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Файл ") + path + QStringLiteral(" не открывается: ") + f.errorString();
        return false;
    }
    // Reading at most one byte over the limit lets precheck still refuse a file that grew after
    // its size was checked.
    const QByteArray data = f.read(limits.MaxFileBytes + 1);
    if (!loadMemory(data, out, error, limits)) {
        error = QStringLiteral("Файл ") + path + QStringLiteral(": ") + error;
        return false;
    }
    return true;
}

bool XMeshLoader::loadMemory(const QByteArray &data, XMesh &out, QString &error, const XLoadLimits &limits)
{
    out = XMesh{};
    // Runs before the library is opened, so a refused file never loads Assimp.
    error = precheck(data, limits);
    if (!error.isEmpty()) return false;

    try {
        QString unusable;
        const AssimpApi *api = assimpApi(&unusable);
        if (!api) {
            error = QStringLiteral("Файл .x не прочитан: ") + unusable;
            return false;
        }
        const ImportedScene imported{
            *api,
            api->importFromMemory(data.constData(), unsigned(data.size()),
                                  aiProcess_PreTransformVertices | aiProcess_ValidateDataStructure, "x")};
        const aiScene *sc = imported.scene;
        if (!sc) {
            error = QStringLiteral("Ошибка чтения файла .x: ") + QString::fromUtf8(api->errorString());
            return false;
        }
        qint64 vertices = 0, faces = 0;
        for (unsigned m = 0; m < sc->mNumMeshes; ++m) {
            vertices += sc->mMeshes[m]->mNumVertices;
            faces += sc->mMeshes[m]->mNumFaces;
        }
        // The imported totals are checked against the same limits as the walk.
        if (vertices > limits.MaxVertices || faces > limits.MaxFaces) {
            error = tooMany(std::max(vertices, faces));
            return false;
        }

        bool first = true;
        for (unsigned m = 0; m < sc->mNumMeshes; ++m) {
            const aiMesh *mesh = sc->mMeshes[m];
            // Faces of a mesh without a material, or whose material has no diffuse colour, are
            // light grey and opaque.
            scene::RgbLong color = 0xC0C0C0;
            float transparency = 0;
            if (mesh->mMaterialIndex < sc->mNumMaterials) {
                aiColor4D c;
                if (api->materialColor(sc->mMaterials[mesh->mMaterialIndex], AI_MATKEY_COLOR_DIFFUSE, &c) ==
                    AI_SUCCESS) {
                    color = toRgbLong(c.r, c.g, c.b);
                    // Opacity below 1 becomes transparency; for example, alpha 0.25 gives 0.75.
                    if (std::isfinite(c.a) && c.a < 1) transparency = std::clamp(1.0f - c.a, 0.0f, 1.0f);
                }
            }
            for (unsigned fi = 0; fi < mesh->mNumFaces; ++fi) {
                const aiFace &af = mesh->mFaces[fi];
                // Such faces are left out, but VertexCount below still counts every vertex of the
                // mesh.
                if (af.mNumIndices < 3) continue; // points and lines carry no surface
                XFace face;
                face.Color = color;
                face.Transparency = transparency;
                face.V.reserve(af.mNumIndices);
                // Assimp hands out right-handed axes with counter-clockwise faces; scene axes
                // flip Y, which mirrors, so the order is reversed to keep the faces outward.
                for (unsigned k = af.mNumIndices; k-- > 0;) {
                    const unsigned idx = af.mIndices[k];
                    if (idx >= mesh->mNumVertices) {
                        error = QStringLiteral("Файл .x повреждён: номер вершины вне списка");
                        out = XMesh{};
                        return false;
                    }
                    const aiVector3D &p = mesh->mVertices[idx];
                    // Coordinates must be finite and within 1e6 in magnitude.
                    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z) ||
                        std::fabs(p.x) > 1e6f || std::fabs(p.y) > 1e6f || std::fabs(p.z) > 1e6f) {
                        error = QStringLiteral("Файл .x повреждён: недопустимые координаты вершин");
                        out = XMesh{};
                        return false;
                    }
                    const scene::Vec3f v{p.x, -p.y, p.z};
                    // The bounding box starts at the first vertex kept, so vertices that belong
                    // only to skipped faces do not widen it.
                    if (first) {
                        out.Min = out.Max = v;
                        first = false;
                    }
                    out.Min = {std::min(out.Min.x, v.x), std::min(out.Min.y, v.y), std::min(out.Min.z, v.z)};
                    out.Max = {std::max(out.Max.x, v.x), std::max(out.Max.y, v.y), std::max(out.Max.z, v.z)};
                    face.V.push_back(v);
                }
                out.Faces.push_back(std::move(face));
            }
            out.VertexCount += int(mesh->mNumVertices);
        }
        // A file whose faces all had fewer than three indices is refused as well.
        if (out.Faces.empty()) {
            error = QStringLiteral("Файл .x не содержит граней");
            out = XMesh{};
            return false;
        }
        return true;
    } catch (const std::bad_alloc &) {
        error = QStringLiteral("Файл .x требует слишком много памяти");
    } catch (const std::exception &e) {
        error = QStringLiteral("Ошибка чтения файла .x: ") + QString::fromUtf8(e.what());
    } catch (...) {
        error = QStringLiteral("Ошибка чтения файла .x");
    }
    // Every exception path ends here with out reset to empty.
    out = XMesh{};
    return false;
}

} // namespace geometry
