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

namespace geometry
{

namespace
{

#ifndef ZOLVIK_ASSIMP_LIBRARY
#define ZOLVIK_ASSIMP_LIBRARY "libassimp.so"
#endif

// The model reader's library is opened when the first .x model is read, not at start-up: most
// sessions never read one, and it is large, with libraries of its own.
struct AssimpApi {
    decltype(&::aiImportFileFromMemory) importFromMemory = nullptr;
    decltype(&::aiReleaseImport) release = nullptr;
    decltype(&::aiGetErrorString) errorString = nullptr;
    decltype(&::aiGetMaterialColor) materialColor = nullptr;
};

// Its functions, or null with the reason in error when the library cannot be used.
const AssimpApi *assimpApi(QString *error)
{
    static app::LazyLibrary library(
        {QFileInfo(QStringLiteral(ZOLVIK_ASSIMP_LIBRARY)).fileName(), QStringLiteral(ZOLVIK_ASSIMP_LIBRARY)});
    static AssimpApi api;
    static QString failure;
    static const bool ok = library.resolve(api.importFromMemory, "aiImportFileFromMemory", &failure) &&
                           library.resolve(api.release, "aiReleaseImport", &failure) &&
                           library.resolve(api.errorString, "aiGetErrorString", &failure) &&
                           library.resolve(api.materialColor, "aiGetMaterialColor", &failure);
    if (!ok && error) *error = failure;
    return ok ? &api : nullptr;
}

// The imported scene, released when it goes.
struct ImportedScene {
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

quint32 rdU32(const QByteArray &d, qint64 pos)
{
    quint32 v;
    std::memcpy(&v, d.constData() + pos, 4);
    return v; // .x binary files are little-endian, as is every machine we run on
}

quint16 rdU16(const QByteArray &d, qint64 pos)
{
    quint16 v;
    std::memcpy(&v, d.constData() + pos, 2);
    return v;
}

// A token of either form of the file, as far as the checks below need it.
struct Tok {
    enum Kind { Name, Int, Reals, Open, Close, Comma, Semicolon, Other } kind;
    quint64 value = 0; // Int: the number; Reals: how many numbers the token holds
    QByteArray text;   // Name
};

bool isSep(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) || c == ';' || c == ',' || c == '{' || c == '}';
}

// Splits the text form the way the parser does: names and numbers run to a separator.
QString tokenizeText(const QByteArray &d, std::vector<Tok> &out, qint64 cap)
{
    const char *p = d.constData();
    const qint64 n = d.size();
    qint64 i = 16;
    while (i < n) {
        const char c = p[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == ';') {
            // Kept: after a list the parser takes one semicolon, and a comma there is a child
            out.push_back({Tok::Semicolon, 0, {}});
            ++i;
        } else if (c == ',') {
            out.push_back({Tok::Comma, 0, {}});
            ++i;
        } else if (c == '{' || c == '}') {
            out.push_back({c == '{' ? Tok::Open : Tok::Close, 0, {}});
            ++i;
        } else if (c == '<') { // GUIDs of templates hold digit runs that are not numbers
            while (i < n && p[i] != '>')
                ++i;
            ++i;
        } else if (c == '#' || (c == '/' && i + 1 < n && p[i + 1] == '/')) {
            while (i < n && p[i] != '\n')
                ++i;
        } else if (c == '"') {
            const qint64 s = ++i;
            while (i < n && p[i] != '"')
                ++i;
            out.push_back({Tok::Name, 0, d.mid(s, i - s)});
            ++i;
        } else {
            const qint64 s = i;
            while (i < n && !isSep(p[i]))
                ++i;
            const QByteArray word = d.mid(s, i - s);
            bool digits = !word.isEmpty();
            for (char ch : word)
                digits = digits && std::isdigit(static_cast<unsigned char>(ch));
            if (digits) {
                // The parser allocates by every count before reading the data, so a large
                // number alone is enough to exhaust memory.
                quint64 v = 0;
                for (char ch : word)
                    v = std::min<quint64>(v * 10 + quint64(ch - '0'), quint64(cap) + 1);
                if (v > quint64(cap)) return tooMany(qint64(v));
                out.push_back({Tok::Int, v, {}});
            } else if (c == '-' && word.size() > 1 && std::all_of(word.begin() + 1, word.end(), [](char ch) {
                           return std::isdigit(static_cast<unsigned char>(ch));
                       })) {
                // The parser reads a negative count as a count of about four billion; exporters
                // write coordinates with a decimal point, so a whole negative number is refused.
                return QStringLiteral("Файл .x повреждён: отрицательное целое число (%1)")
                    .arg(QString::fromLatin1(word));
            } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '+') {
                out.push_back({Tok::Reals, 1, {}}); // a real number, or a negative one
            } else {
                out.push_back({Tok::Name, 0, word});
            }
        }
    }
    return {};
}

// The binary form stores counts in integer tokens and integer lists; lists must fit in the file.
QString tokenizeBinary(const QByteArray &d, std::vector<Tok> &out, qint64 cap, int floatSize)
{
    const qint64 n = d.size();
    qint64 pos = 16;
    const QString broken = QStringLiteral("Файл .x повреждён: данные обрываются");
    while (pos + 2 <= n) {
        const quint16 tok = rdU16(d, pos);
        pos += 2;
        switch (tok) {
        case 1:   // name
        case 2: { // string, followed by its terminator token
            if (pos + 4 > n) return broken;
            const qint64 len = rdU32(d, pos);
            if (len > n - pos - 4) return broken;
            out.push_back({Tok::Name, 0, d.mid(pos + 4, len)});
            pos += 4 + len + (tok == 2 ? 2 : 0);
            if (pos > n) return broken;
            break;
        }
        case 3: { // integer
            if (pos + 4 > n) return broken;
            const quint32 v = rdU32(d, pos);
            if (v > quint64(cap)) return tooMany(v);
            out.push_back({Tok::Int, v, {}});
            pos += 4;
            break;
        }
        case 5: // GUID
            pos += 16;
            if (pos > n) return broken;
            break;
        case 6: { // integer list
            if (pos + 4 > n) return broken;
            const qint64 count = rdU32(d, pos);
            pos += 4;
            if (count * 4 > n - pos) return broken;
            for (qint64 k = 0; k < count; ++k) {
                const quint32 v = rdU32(d, pos + 4 * k);
                if (v > quint64(cap)) return tooMany(v);
                out.push_back({Tok::Int, v, {}});
            }
            pos += count * 4;
            break;
        }
        case 7: { // float list
            if (pos + 4 > n) return broken;
            const qint64 count = rdU32(d, pos);
            pos += 4;
            if (count * floatSize > n - pos) return broken;
            pos += count * floatSize;
            out.push_back({Tok::Reals, quint64(count), {}});
            break;
        }
        case 0x0a:
            out.push_back({Tok::Open, 0, {}});
            break;
        case 0x0b:
            out.push_back({Tok::Close, 0, {}});
            break;
        case 0x13:
            out.push_back({Tok::Comma, 0, {}});
            break;
        case 0x14:
            out.push_back({Tok::Semicolon, 0, {}});
            break;
        default:
            if (tok < 0x0a || tok > 0x34)
                return QStringLiteral("Файл .x повреждён: неизвестный элемент данных");
            out.push_back({Tok::Other, 0, {}}); // punctuation and keywords carry no data
            break;
        }
    }
    return {};
}

// The parser trusts a mesh's face material numbers and looks the materials up by them without
// a bounds check; a list that names fewer materials than its faces use crashes it.
QString checkMaterialLists(const std::vector<Tok> &t, bool binary)
{
    const QString bad = QStringLiteral("Файл .x повреждён: грани ссылаются на отсутствующий материал");
    auto skipBlock = [&](size_t i) { // i at an Open; returns the index after its Close
        int depth = 0;
        for (; i < t.size(); ++i) {
            if (t[i].kind == Tok::Open)
                ++depth;
            else if (t[i].kind == Tok::Close && --depth == 0)
                return i + 1;
        }
        return t.size();
    };
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i].kind != Tok::Name || t[i].text != "MeshMaterialList") continue;
        size_t k = i + 1;
        if (k < t.size() && t[k].kind == Tok::Name) ++k;
        if (k >= t.size() || t[k].kind != Tok::Open) continue;
        ++k;
        // The text form takes one separator after every number and one more semicolon after the
        // index list; whatever is left of the punctuation is read as a child. The binary form
        // reads numbers from packed lists without separators.
        auto separators = [&](bool afterNumber) {
            if (binary) {
                while (k < t.size() && (t[k].kind == Tok::Comma || t[k].kind == Tok::Semicolon))
                    ++k;
                return true;
            }
            if (afterNumber) {
                if (k >= t.size() || (t[k].kind != Tok::Comma && t[k].kind != Tok::Semicolon))
                    return false; // the parser refuses a number without one
                ++k;
            }
            return true;
        };
        auto readInt = [&](quint64 &v) {
            separators(false);
            if (k >= t.size() || t[k].kind != Tok::Int) return false;
            v = t[k++].value;
            return separators(true);
        };
        quint64 nMaterials = 0, nIdx = 0;
        if (!readInt(nMaterials) || !readInt(nIdx)) continue; // the parser refuses it itself
        quint64 maxIdx = 0;
        bool any = false, complete = true;
        for (quint64 c = 0; c < nIdx; ++c) {
            quint64 v = 0;
            if (!readInt(v)) {
                complete = false;
                break;
            }
            maxIdx = std::max(maxIdx, v);
            any = true;
        }
        if (!complete) continue;
        if (!binary && k < t.size() && t[k].kind == Tok::Semicolon) ++k;
        // Children as the parser takes them: a material, a reference in braces, or anything
        // else, which it skips together with the next block in braces.
        quint64 materials = 0;
        while (k < t.size() && t[k].kind != Tok::Close) {
            if (t[k].kind == Tok::Semicolon) {
                ++k; // passed over
            } else if (t[k].kind == Tok::Open) {
                ++materials;
                k = skipBlock(k);
            } else if (t[k].kind == Tok::Name && t[k].text == "Material") {
                ++materials;
                size_t b = k + 1;
                while (b < t.size() && t[b].kind != Tok::Open)
                    ++b;
                k = skipBlock(b);
            } else {
                size_t b = k + 1;
                while (b < t.size() && t[b].kind != Tok::Open)
                    ++b;
                k = skipBlock(b);
            }
        }
        if (any && maxIdx >= materials) return bad;
    }
    return {};
}

// The parser copies each face's vertices by the face's indices without checking them against
// the list (an index equal to the count reads past its end), and the normals likewise. Every
// "Mesh" and "MeshNormals" block is walked as the parser reads it: a count, that many vectors of
// three numbers, a face count, and faces of an index count followed by the indices.
QString checkFaceIndices(const std::vector<Tok> &t, const QByteArray &block)
{
    const QString outside = QStringLiteral("Файл .x повреждён: номер вершины вне списка");
    const QString broken = QStringLiteral("Файл .x повреждён: список граней нарушен");
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i].kind != Tok::Name || t[i].text != block) continue;
        size_t k = i + 1;
        if (k < t.size() && (t[k].kind == Tok::Name || t[k].kind == Tok::Int) && k + 1 < t.size() &&
            t[k + 1].kind == Tok::Open)
            ++k; // the block's own name, which may be all digits
        if (k >= t.size() || t[k].kind != Tok::Open) continue;
        ++k;
        quint64 pendingReals = 0; // numbers left in a binary list the vertices did not use up
        // 1: a whole number read; 0: the data ends (the parser refuses that itself); -1: something
        // else stands where the parser expects a whole number.
        auto nextInt = [&](quint64 &v) {
            while (k < t.size() && (t[k].kind == Tok::Comma || t[k].kind == Tok::Semicolon))
                ++k;
            if (pendingReals > 0) return -1;
            if (k >= t.size()) return 0;
            if (t[k].kind != Tok::Int) return -1;
            v = t[k++].value;
            return 1;
        };
        quint64 count = 0;
        if (nextInt(count) != 1) continue; // a template declaration, or a block the parser refuses on its own
        // Skip the vectors: whole numbers and real numbers alike.
        quint64 numbers = count * 3;
        while (numbers > 0 && k < t.size()) {
            if (t[k].kind == Tok::Comma || t[k].kind == Tok::Semicolon) {
                ++k;
            } else if (t[k].kind == Tok::Int) {
                --numbers;
                ++k;
            } else if (t[k].kind == Tok::Reals) {
                const quint64 used = std::min(numbers, t[k].value);
                numbers -= used;
                pendingReals = t[k].value - used;
                ++k;
            } else {
                return broken;
            }
        }
        quint64 faces = 0;
        int r = nextInt(faces);
        if (r == 0) continue;
        if (r < 0) return broken;
        for (quint64 f = 0; f < faces; ++f) {
            quint64 n = 0;
            r = nextInt(n);
            if (r == 0) break;
            if (r < 0) return broken;
            for (quint64 c = 0; c < n; ++c) {
                quint64 idx = 0;
                r = nextInt(idx);
                if (r == 0) break;
                if (r < 0) return broken;
                if (idx >= count) return outside;
            }
            if (r == 0) break;
        }
    }
    return {};
}

scene::RgbLong toRgbLong(float r, float g, float b)
{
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
    if (data.size() > limits.MaxFileBytes)
        return QStringLiteral("Файл .x слишком велик (%1 байт)").arg(data.size());
    if (data.size() < 16 || !data.startsWith("xof "))
        return QStringLiteral("Файл не является файлом формата .x");
    const QByteArray format = data.mid(8, 4);
    const QByteArray floatBits = data.mid(12, 4);
    if (floatBits != "0032" && floatBits != "0064")
        return QStringLiteral("Файл .x повреждён: неизвестная разрядность чисел");
    const qint64 cap = std::max(limits.MaxVertices, limits.MaxFaces);
    std::vector<Tok> tokens;
    QString error;
    if (format == "txt ")
        error = tokenizeText(data, tokens, cap);
    else if (format == "bin ")
        error = tokenizeBinary(data, tokens, cap, floatBits == "0064" ? 8 : 4);
    else if (format == "tzip" || format == "bzip")
        return QStringLiteral(
            "Сжатые файлы .x не поддерживаются; сохраните файл в текстовом или двоичном виде");
    else
        return QStringLiteral("Файл .x повреждён: неизвестный формат данных");
    if (error.isEmpty()) error = checkFaceIndices(tokens, "Mesh");
    if (error.isEmpty()) error = checkFaceIndices(tokens, "MeshNormals");
    if (error.isEmpty()) error = checkMaterialLists(tokens, format == "bin ");
    return error;
}

bool XMeshLoader::loadFile(const QString &path, XMesh &out, QString &error, const XLoadLimits &limits)
{
    out = XMesh{};
    QFile f(path);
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
        if (vertices > limits.MaxVertices || faces > limits.MaxFaces) {
            error = tooMany(std::max(vertices, faces));
            return false;
        }

        bool first = true;
        for (unsigned m = 0; m < sc->mNumMeshes; ++m) {
            const aiMesh *mesh = sc->mMeshes[m];
            scene::RgbLong color = 0xC0C0C0;
            float transparency = 0;
            if (mesh->mMaterialIndex < sc->mNumMaterials) {
                aiColor4D c;
                if (api->materialColor(sc->mMaterials[mesh->mMaterialIndex], AI_MATKEY_COLOR_DIFFUSE, &c) ==
                    AI_SUCCESS) {
                    color = toRgbLong(c.r, c.g, c.b);
                    if (std::isfinite(c.a) && c.a < 1) transparency = std::clamp(1.0f - c.a, 0.0f, 1.0f);
                }
            }
            for (unsigned fi = 0; fi < mesh->mNumFaces; ++fi) {
                const aiFace &af = mesh->mFaces[fi];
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
                    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z) ||
                        std::fabs(p.x) > 1e6f || std::fabs(p.y) > 1e6f || std::fabs(p.z) > 1e6f) {
                        error = QStringLiteral("Файл .x повреждён: недопустимые координаты вершин");
                        out = XMesh{};
                        return false;
                    }
                    const scene::Vec3f v{p.x, -p.y, p.z};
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
    out = XMesh{};
    return false;
}

} // namespace geometry
