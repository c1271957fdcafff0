#include "xmeshloader.h"

#include <QFile>
#include <QFileInfo>

#include <assimp/Importer.hpp>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>

namespace geometry {

namespace {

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

bool isIdentChar(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }

// The text parser takes every whole number as a count or an index and allocates by it before
// reading the data, so a large number alone is enough to exhaust memory.
QString precheckText(const QByteArray &d, qint64 cap)
{
    const char *p = d.constData();
    const qint64 n = d.size();
    qint64 i = 16;
    while (i < n) {
        const char c = p[i];
        if (c == '<') { // GUIDs of templates hold digit runs that are not numbers
            while (i < n && p[i] != '>')
                ++i;
            ++i;
        } else if (c == '"') {
            ++i;
            while (i < n && p[i] != '"')
                ++i;
            ++i;
        } else if (c == '#' || (c == '/' && i + 1 < n && p[i + 1] == '/')) {
            while (i < n && p[i] != '\n')
                ++i;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            const qint64 start = i;
            qint64 value = 0;
            while (i < n && std::isdigit(static_cast<unsigned char>(p[i]))) {
                if (value <= cap)
                    value = value * 10 + (p[i] - '0');
                ++i;
            }
            const bool inName = start > 0 && (isIdentChar(p[start - 1]) || p[start - 1] == '.');
            const bool inFloat = i < n && (p[i] == '.' || p[i] == 'e' || p[i] == 'E' || isIdentChar(p[i]));
            if (!inName && !inFloat && value > cap)
                return tooMany(value);
            while (i < n && (std::isalnum(static_cast<unsigned char>(p[i])) || p[i] == '.' || p[i] == '_'))
                ++i; // rest of a float or a name
        } else if (isIdentChar(c)) {
            while (i < n && (std::isalnum(static_cast<unsigned char>(p[i])) || p[i] == '_' || p[i] == '-'))
                ++i;
        } else {
            ++i;
        }
    }
    return {};
}

// The binary form stores counts in integer tokens and integer lists; lists must fit in the file.
QString precheckBinary(const QByteArray &d, qint64 cap, int floatSize)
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
            if (pos + 4 > n)
                return broken;
            const qint64 len = rdU32(d, pos);
            pos += 4 + len + (tok == 2 ? 2 : 0);
            if (pos > n)
                return broken;
            break;
        }
        case 3: { // integer
            if (pos + 4 > n)
                return broken;
            if (rdU32(d, pos) > quint64(cap))
                return tooMany(rdU32(d, pos));
            pos += 4;
            break;
        }
        case 5: // GUID
            pos += 16;
            if (pos > n)
                return broken;
            break;
        case 6: { // integer list
            if (pos + 4 > n)
                return broken;
            const qint64 count = rdU32(d, pos);
            pos += 4;
            if (count * 4 > n - pos)
                return broken;
            for (qint64 k = 0; k < count; ++k)
                if (rdU32(d, pos + 4 * k) > quint64(cap))
                    return tooMany(rdU32(d, pos + 4 * k));
            pos += count * 4;
            break;
        }
        case 7: { // float list
            if (pos + 4 > n)
                return broken;
            const qint64 count = rdU32(d, pos);
            pos += 4;
            if (count * floatSize > n - pos)
                return broken;
            pos += count * floatSize;
            break;
        }
        default:
            if (tok < 0x0a || tok > 0x34)
                return QStringLiteral("Файл .x повреждён: неизвестный элемент данных");
            break; // punctuation and keywords carry no data
        }
    }
    return {};
}

scene::RgbLong toRgbLong(float r, float g, float b)
{
    auto comp = [](float f) {
        if (!std::isfinite(f))
            return 0;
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
    if (format == "txt ")
        return precheckText(data, cap);
    if (format == "bin ")
        return precheckBinary(data, cap, floatBits == "0064" ? 8 : 4);
    if (format == "tzip" || format == "bzip")
        return QStringLiteral("Сжатые файлы .x не поддерживаются; сохраните файл в текстовом или двоичном виде");
    return QStringLiteral("Файл .x повреждён: неизвестный формат данных");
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
    if (!error.isEmpty())
        return false;

    try {
        Assimp::Importer importer;
        const aiScene *sc = importer.ReadFileFromMemory(
            data.constData(), size_t(data.size()),
            aiProcess_PreTransformVertices | aiProcess_ValidateDataStructure, "x");
        if (!sc) {
            error = QStringLiteral("Ошибка чтения файла .x: ") + QString::fromUtf8(importer.GetErrorString());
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
                if (aiGetMaterialColor(sc->mMaterials[mesh->mMaterialIndex], AI_MATKEY_COLOR_DIFFUSE, &c)
                    == AI_SUCCESS) {
                    color = toRgbLong(c.r, c.g, c.b);
                    if (std::isfinite(c.a) && c.a < 1)
                        transparency = std::clamp(1.0f - c.a, 0.0f, 1.0f);
                }
            }
            for (unsigned fi = 0; fi < mesh->mNumFaces; ++fi) {
                const aiFace &af = mesh->mFaces[fi];
                if (af.mNumIndices < 3)
                    continue; // points and lines carry no surface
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
                    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)
                        || std::fabs(p.x) > 1e6f || std::fabs(p.y) > 1e6f || std::fabs(p.z) > 1e6f) {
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
