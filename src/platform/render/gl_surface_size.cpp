/*
 * Asks the window system behind the current GL context how large its draw surface is, trying GLX
 * first where it is compiled in and EGL otherwise. The outputs are written only on success, so a
 * caller's earlier values survive a false return.
 */
#include "platform/render/gl_surface_size.h"

#include <epoxy/egl.h>
#if defined(__linux__) && !defined(__ANDROID__)
#include <epoxy/glx.h>
#define ORIN_HAVE_GLX 1
#endif

namespace orin {

bool CurrentSurfaceSize(int& w, int& h) {
#ifdef ORIN_HAVE_GLX
    if (glXGetCurrentContext()) {
        Display* dpy = glXGetCurrentDisplay();
        GLXDrawable d = glXGetCurrentDrawable();
        unsigned int gw = 0, gh = 0;
        if (dpy && d) {
            glXQueryDrawable(dpy, d, GLX_WIDTH, &gw);
            glXQueryDrawable(dpy, d, GLX_HEIGHT, &gh);
        }
        if (gw > 0 && gh > 0) {
            w = static_cast<int>(gw);
            h = static_cast<int>(gh);
            return true;
        }
        // A current GLX context settles the question: EGL is not tried when this query gives no
        // size.
        return false;
    }
#endif
    EGLDisplay dpy = eglGetCurrentDisplay();
    EGLSurface surf = eglGetCurrentSurface(EGL_DRAW);
    if (dpy == EGL_NO_DISPLAY || surf == EGL_NO_SURFACE) return false;
    EGLint ew = 0, eh = 0;
    if (!eglQuerySurface(dpy, surf, EGL_WIDTH, &ew) || !eglQuerySurface(dpy, surf, EGL_HEIGHT, &eh)) return false;
    if (ew <= 0 || eh <= 0) return false;
    w = ew;
    h = eh;
    return true;
}

}  // namespace orin
