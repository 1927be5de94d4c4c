package com.kavu.test;

import java.lang.ref.WeakReference;
import java.util.ArrayList;
import java.util.List;

/** What the bridge's tests call: values back as they came, exceptions, and what the machine keeps. */
public final class BridgeProbe {
    private static final List<WeakReference<Object>> seen = new ArrayList<>();
    private final String name;

    private BridgeProbe(String name) {
        this.name = name;
    }

    public static BridgeProbe create(String name) {
        return new BridgeProbe(name);
    }

    public String name() {
        return name;
    }

    public static String echo(String text) {
        return text;
    }

    // "U+0041 U+0000 U+1F600": the code points as Java sees them.
    public static String codePoints(String text) {
        StringBuilder out = new StringBuilder();
        text.codePoints().forEach(c -> out.append(out.length() == 0 ? "" : " ").append(String.format("U+%04X", c)));
        return out.toString();
    }

    public static String loneSurrogate() {
        return "a\uD83D";
    }

    public static boolean not(boolean value) {
        return !value;
    }

    public static int twice(int value) {
        return 2 * value;
    }

    public static byte[] reversed(byte[] bytes) {
        byte[] out = new byte[bytes.length];
        for (int i = 0; i < bytes.length; ++i) out[i] = bytes[bytes.length - 1 - i];
        return out;
    }

    // The machine finds the null through a SIGSEGV of its own, in code it compiled.
    public static int nullLength() {
        int total = 0;
        for (int i = 0; i < 20000; ++i) total += length(i < 19999 ? "kavu" : null);
        return total;
    }

    private static int length(String text) {
        return text.length();
    }

    public static void fail(String message) {
        throw new IllegalStateException(message);
    }

    // Remembers the string weakly, and returns a new one: neither stays reachable once the caller's
    // local references are gone.
    public static synchronized String see(String text) {
        seen.add(new WeakReference<>(text));
        String copy = new String(text);
        seen.add(new WeakReference<>(copy));
        return copy;
    }

    // How many of the strings seen are still reachable after a collection.
    public static synchronized int stillReachable() {
        System.gc();
        int count = 0;
        for (WeakReference<Object> reference : seen)
            if (reference.get() != null) ++count;
        seen.clear();
        return count;
    }

    // The calling thread's id, and whether a thread of that id still lives in the machine.
    public static int threadId() {
        return (int) Thread.currentThread().getId();
    }

    public static boolean threadLives(int id) {
        for (Thread thread : Thread.getAllStackTraces().keySet())
            if (thread.getId() == id) return true;
        return false;
    }
}
