#!/usr/bin/env python3
# Writes the small .x handle meshes the geometry tests read. Faces are clockwise seen from
# outside (the .x convention), i.e. their normal by the right-hand rule in file axes points out.
import math


def newell(p):
    nx = ny = nz = 0.0
    for k in range(len(p)):
        a = p[k]
        b = p[(k + 1) % len(p)]
        nx += (a[1] - b[1]) * (a[2] + b[2])
        ny += (a[2] - b[2]) * (a[0] + b[0])
        nz += (a[0] - b[0]) * (a[1] + b[1])
    return (nx, ny, nz)


def prism(poly2d, z0, z1):
    n = len(poly2d)
    verts = [(x, y, z0) for (x, y) in poly2d] + [(x, y, z1) for (x, y) in poly2d]
    c = (sum(p[0] for p in poly2d) / n, sum(p[1] for p in poly2d) / n, (z0 + z1) / 2)
    cand = [list(range(n)), list(range(n, 2 * n))]
    for i in range(n):
        j = (i + 1) % n
        cand.append([i, j, n + j, n + i])
    faces = []
    for f in cand:
        p = [verts[k] for k in f]
        nrm = newell(p)
        cen = [sum(v[i] for v in p) / len(p) for i in range(3)]
        if sum(nrm[i] * (cen[i] - c[i]) for i in range(3)) < 0:
            f = f[::-1]
        faces.append(f)
    return verts, faces


def write(name, verts, faces, rgb, meshname):
    s = "xof 0302txt 0032\n"
    s += "Mesh %s {\n %d;\n" % (meshname, len(verts))
    s += ",\n".join(" %.3f;%.3f;%.3f;" % v for v in verts) + ";\n"
    s += " %d;\n" % len(faces)
    s += ",\n".join(" %d;%s;" % (len(f), ",".join(map(str, f))) for f in faces) + ";\n"
    s += (" MeshMaterialList {\n  1;\n  %d;\n  %s;;\n  Material {\n   %.3f;%.3f;%.3f;1.000;;\n"
          "   10.000;\n   0.000;0.000;0.000;;\n   0.000;0.000;0.000;;\n  }\n }\n}\n") % (
        len(faces), ",".join("0" for _ in faces), *rgb)
    with open(name, "w") as fh:
        fh.write(s)


def rect(w, h):
    return [(-w / 2, -h / 2), (-w / 2, h / 2), (w / 2, h / 2), (w / 2, -h / 2)]


v, f = prism(rect(128, 12), -15, 15)           # a bar handle, wider than high
write("bar.x", v, f, (0.75, 0.75, 0.8), "Bar")
v, f = prism(rect(96, 10), -12, 12)
write("Default.x", v, f, (0.6, 0.6, 0.6), "DefaultHandle")
octo = [(15 * math.cos(math.radians(22.5 + 45 * i)), 15 * math.sin(math.radians(22.5 + 45 * i)))
        for i in range(8)]
v, f = prism(octo, -12.5, 12.5)                # a knob, as wide as high
write("knob.x", v, f, (0.8, 0.7, 0.2), "Knob")
v, f = prism(rect(12, 160), -15, 15)           # a handle higher than wide
write("upright.x", v, f, (0.3, 0.3, 0.3), "Upright")
with open("invalid.x", "w") as fh:
    fh.write("xof 0302txt 0032\nMesh Broken {\n 3;\n 0.0;0.0;0.0;,\n 1.0;\n")
with open("hugecount.x", "w") as fh:
    fh.write("xof 0302txt 0032\nMesh Huge {\n 2000000000;\n 0.0;0.0;0.0;;\n 1;\n 3;0,1,2;;\n}\n")
with open("notx.x", "w") as fh:
    fh.write("this is not an x file at all\n")
