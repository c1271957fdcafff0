#!/usr/bin/env python3
# Writes .x files in the styles that real exporters use (text and binary, 32- and 64-bit floats,
# templates, frames, normals, texture coordinates, vertex colours, vertex declarations, skin
# weights, animation sets, materials with textures and material references) into exporters/.
# The loader test reads them. Run from this folder: python3 gen_exporters.py
import math
import os
import struct

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "exporters")

TEMPLATES = """template Header {
 <3D82AB43-62DA-11cf-AB39-0020AF71E433>
 WORD major;
 WORD minor;
 DWORD flags;
}

template Vector {
 <3D82AB5E-62DA-11cf-AB39-0020AF71E433>
 FLOAT x;
 FLOAT y;
 FLOAT z;
}

template MeshFace {
 <3D82AB5F-62DA-11cf-AB39-0020AF71E433>
 DWORD nFaceVertexIndices;
 array DWORD faceVertexIndices[nFaceVertexIndices];
}

template Mesh {
 <3D82AB44-62DA-11cf-AB39-0020AF71E433>
 DWORD nVertices;
 array Vector vertices[nVertices];
 DWORD nFaces;
 array MeshFace faces[nFaces];
 [...]
}

template VertexElement {
 <F752461C-1E23-48f6-B9F8-8350850F336F>
 DWORD Type;
 DWORD Method;
 DWORD Usage;
 DWORD UsageIndex;
}

template DeclData {
 <BF22E553-292C-4781-9FEA-62BD554BDD93>
 DWORD nElements;
 array VertexElement Elements[nElements];
 DWORD nDWords;
 array DWORD data[nDWords];
}

Header {
 1;
 0;
 1;
}
"""


def box(x0, y0, z0, x1, y1, z1, split=True):
    """Corners and faces of a box; with split every face has vertices of its own (as exporters
    write meshes with normals and texture coordinates), faces clockwise seen from outside."""
    c = [(x, y, z) for z in (z0, z1) for y in (y0, y1) for x in (x0, x1)]
    quads = [(0, 2, 3, 1), (4, 5, 7, 6), (0, 1, 5, 4), (2, 6, 7, 3), (0, 4, 6, 2), (1, 3, 7, 5)]
    normals = [(0, 0, -1), (0, 0, 1), (0, -1, 0), (0, 1, 0), (-1, 0, 0), (1, 0, 0)]
    if not split:
        return c, [list(q) for q in quads], normals
    verts, faces = [], []
    for q in quads:
        faces.append(list(range(len(verts), len(verts) + 4)))
        verts += [c[i] for i in q]
    return verts, faces, normals


def triangles(faces):
    out = []
    for f in faces:
        for k in range(1, len(f) - 1):
            out.append([f[0], f[k], f[k + 1]])
    return out


def fl(v):
    return "%.6f" % v


def vec_list(vs, ind=" "):
    return ",\n".join(ind + "".join(fl(x) + ";" for x in v) for v in vs) + ";\n"


def face_list(fs, ind=" "):
    return ",\n".join(ind + "%d;%s;" % (len(f), ",".join(map(str, f))) for f in fs) + ";\n"


def material(rgba, name="", texture=None, ind="  "):
    s = ind + "Material %s{\n" % (name + " " if name else "")
    s += ind + " %s;%s;%s;%s;;\n" % tuple(fl(x) for x in rgba)
    s += ind + " 12.000000;\n" + ind + " 0.500000;0.500000;0.500000;;\n" + ind + " 0.000000;0.000000;0.000000;;\n"
    if texture:
        s += ind + ' TextureFilename {\n' + ind + '  "%s";\n' % texture + ind + " }\n"
    return s + ind + "}\n"


def bits(f):
    return struct.unpack("<I", struct.pack("<f", f))[0]


def write(name, text):
    with open(os.path.join(OUT, name), "w", newline="\n") as fh:
        fh.write(text)


# 1. A cube as a modelling tool exports it with vertex declarations: 24 vertices, 12 triangles,
#    normals, texture coordinates, a textured material, and tangents as DeclData whose DWORDs are
#    the bit patterns of floats (1065353216 is 1.0).
def decl_cube():
    verts, quads, normals = box(-50, 0, -50, 50, 100, 50)
    tris = triangles(quads)
    s = "xof 0303txt 0032\n" + TEMPLATES + "\nFrame Cube {\n FrameTransformMatrix {\n"
    s += "  1.000000,0.000000,0.000000,0.000000,0.000000,1.000000,0.000000,0.000000,"
    s += "0.000000,0.000000,1.000000,0.000000,0.000000,0.000000,0.000000,1.000000;;\n }\n"
    s += " Mesh CubeMesh {\n  %d;\n" % len(verts) + vec_list(verts, "  ")
    s += "  %d;\n" % len(tris) + face_list(tris, "  ")
    s += "  MeshNormals {\n   %d;\n" % len(normals) + vec_list(normals, "   ")
    s += "   %d;\n" % len(tris) + face_list([[t // 2] * 3 for t in range(len(tris))], "   ") + "  }\n"
    uv = [(0, 0), (1, 0), (1, 1), (0, 1)] * 6
    s += "  MeshTextureCoords {\n   %d;\n" % len(uv)
    s += ",\n".join("   %s;%s;" % (fl(u), fl(v)) for u, v in uv) + ";\n  }\n"
    s += "  MeshMaterialList {\n   1;\n   %d;\n   %s;;\n" % (len(tris), ",\n   ".join("0" for _ in tris))
    s += material((0.8, 0.8, 0.8, 1.0), "CubeSkin", "textures\\\\oak.png", "   ")
    s += "  }\n"
    # tangent (float3) and binormal (float3) per vertex
    data = []
    for k in range(len(verts)):
        data += [bits(1.0), bits(0.0), bits(0.0), bits(0.0), bits(-1.0), bits(0.0)]
    s += "  DeclData {\n   2;\n   2;0;6;0;,\n   2;0;7;0;;\n   %d;\n" % len(data)
    s += "   " + ",\n   ".join(",".join(map(str, data[i:i + 6])) for i in range(0, len(data), 6)) + ";\n  }\n"
    s += " }\n}\n"
    write("text-declcube.x", s)


# 2. A skinned, animated bar (a character exporter's style): a frame hierarchy, a mesh with
#    duplication indices, a skin header, weights for two bones, ticks per second and an animation
#    set with rotation, scale, position and matrix keys.
def skinned():
    verts, quads, _ = box(-10, 0, -10, 10, 200, 10, split=False)
    identity = ",".join(fl(x) for x in (1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1))
    s = "xof 0302txt 0064\n// written the way a character exporter writes\nAnimTicksPerSecond {\n 4800;\n}\n"
    s += "Frame Root {\n FrameTransformMatrix {\n  %s;;\n }\n" % identity
    s += " Frame Bone01 {\n  FrameTransformMatrix {\n   %s;;\n  }\n" % identity
    s += "  Frame Bone02 {\n   FrameTransformMatrix {\n    %s;;\n   }\n  }\n }\n" % identity
    s += " Mesh Bar {\n  %d;\n" % len(verts) + vec_list(verts, "  ")
    s += "  %d;\n" % len(quads) + face_list(quads, "  ")
    s += "  VertexDuplicationIndices {\n   %d;\n   %d;\n   %s;\n  }\n" % (
        len(verts), len(verts), ",\n   ".join(str(i) for i in range(len(verts))))
    s += "  MeshMaterialList {\n   1;\n   1;\n   0;;\n" + material((0.25, 0.5, 0.75, 1.0), "Skin", None, "   ") + "  }\n"
    s += "  XSkinMeshHeader {\n   2;\n   4;\n   2;\n  }\n"
    for bone, lo in (("Bone01", True), ("Bone02", False)):
        idx = [i for i, v in enumerate(verts) if (v[1] == 0) == lo]
        s += '  SkinWeights {\n   "%s";\n   %d;\n   %s;\n   %s;\n   %s;;\n  }\n' % (
            bone, len(idx), ",\n   ".join(map(str, idx)), ",\n   ".join(fl(1.0) for _ in idx), identity)
    s += " }\n}\n"
    s += "AnimationSet Bend {\n Animation {\n  {Bone02}\n  AnimationOptions {\n   1;\n   0;\n  }\n"
    s += "  AnimationKey {\n   0;\n   2;\n   0;4;1.000000,0.000000,0.000000,0.000000;;,\n"
    s += "   4800;4;0.707107,0.707107,0.000000,0.000000;;;\n  }\n"
    s += "  AnimationKey {\n   1;\n   2;\n   0;3;1.000000,1.000000,1.000000;;,\n   4800;3;1.000000,2.000000,1.000000;;;\n  }\n"
    s += "  AnimationKey {\n   2;\n   2;\n   0;3;0.000000,100.000000,0.000000;;,\n   4800;3;0.000000,100.000000,5.000000;;;\n  }\n"
    s += " }\n Animation {\n  {Bone01}\n  AnimationKey {\n   4;\n   1;\n   0;16;%s;;;\n  }\n }\n}\n" % identity
    write("text-skinned.x", s)


# 3. Vertex colours, two materials picked per face, comments of both kinds, a material defined
#    at the top that no face uses, and a colour list with an extra separator after each colour
#    (as some exporters write it). (A reference to a top-level material, "{ Steel }", loads too,
#    but the reader gives its faces the material at the reference's place in the list.)
def vertex_colors():
    verts, quads, _ = box(0, 0, 0, 600, 850, 560, split=False)
    s = "xof 0302txt 0032\n# two colours, a referenced material\n"
    s += "Material Steel {\n 0.500000;0.500000;0.500000;1.000000;;\n 20.000000;\n 1.000000;1.000000;1.000000;;\n"
    s += " 0.000000;0.000000;0.000000;;\n}\n"
    s += "Mesh Cabinet {\n %d;\n" % len(verts) + vec_list(verts)
    s += " %d;\n" % len(quads) + face_list(quads)
    s += " MeshVertexColors {\n  %d;\n" % len(verts)
    s += ",\n".join("  %d;%s;%s;%s;%s;;" % (i, fl(i / 8), fl(0.5), fl(1 - i / 8), fl(1)) for i in range(len(verts))) + ";\n }\n"
    s += " // front and back are red, the rest the referenced steel\n"
    s += " MeshMaterialList {\n  2;\n  6;\n  0,\n  0,\n  1,\n  1,\n  1,\n  1;;\n"
    s += material((1.0, 0.0, 0.0, 1.0), "Red") + material((0.5, 0.5, 0.5, 1.0), "Steel2") + " }\n}\n"
    write("text-vertexcolors.x", s)


# Binary token writers
def name(n):
    b = n.encode()
    return struct.pack("<HI", 1, len(b)) + b


def string(t, term=0x14):
    b = t.encode()
    return struct.pack("<HI", 2, len(b)) + b + struct.pack("<H", term)


def ints(vals):
    return struct.pack("<HI", 6, len(vals)) + b"".join(struct.pack("<I", v) for v in vals)


def floats(vals, size):
    fmt = "<f" if size == 4 else "<d"
    return struct.pack("<HI", 7, len(vals)) + b"".join(struct.pack(fmt, v) for v in vals)


OPEN = struct.pack("<H", 0x0A)
CLOSE = struct.pack("<H", 0x0B)


# 4. The binary form (32- and 64-bit floats): a frame with its matrix, a mesh whose two colours
#    split its faces, normals, texture coordinates, a textured material and DeclData.
def binary(size):
    verts, quads, normals = box(-300, 0, -280, 300, 720, 280)
    b = b"xof 0302bin 00%d" % (size * 8)
    b += name("Frame") + name("Oven") + OPEN + name("FrameTransformMatrix") + OPEN
    b += floats([1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1], size) + CLOSE
    b += name("Mesh") + name("OvenMesh") + OPEN
    b += ints([len(verts)]) + floats([c for v in verts for c in v], size)
    b += ints([len(quads)] + [x for f in quads for x in [len(f)] + f])
    b += name("MeshNormals") + OPEN + ints([len(normals)]) + floats([c for n in normals for c in n], size)
    b += ints([len(quads)] + [x for i, f in enumerate(quads) for x in [4, i, i, i, i]]) + CLOSE
    b += name("MeshTextureCoords") + OPEN + ints([len(verts)])
    b += floats([c for k in range(6) for uv in ((0, 0), (1, 0), (1, 1), (0, 1)) for c in uv], size) + CLOSE
    b += name("MeshMaterialList") + OPEN + ints([2, len(quads), 0, 1, 0, 0, 0, 0])
    b += name("Material") + name("Body") + OPEN + floats([0.9, 0.9, 0.9, 1, 8, 0, 0, 0, 0, 0, 0], size) + CLOSE
    b += name("Material") + name("Door") + OPEN + floats([0.1, 0.1, 0.1, 0.5, 8, 0, 0, 0, 0, 0, 0], size)
    b += name("TextureFilename") + OPEN + string("glass.bmp") + CLOSE + CLOSE
    b += CLOSE
    data = [bits(0.0), bits(1.0), bits(0.0)] * len(verts)
    b += name("DeclData") + OPEN + ints([1, 2, 0, 3, 0, len(data)] + data) + CLOSE
    b += CLOSE + CLOSE
    with open(os.path.join(OUT, "binary-%d.x" % (size * 8)), "wb") as fh:
        fh.write(b)


os.makedirs(OUT, exist_ok=True)
decl_cube()
skinned()
vertex_colors()
binary(4)
binary(8)
