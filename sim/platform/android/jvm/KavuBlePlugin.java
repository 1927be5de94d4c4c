package com.kavu.ble;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.regex.Pattern;

/**
 * The Android BLE plugin that the SDK's Android backend calls, here over the simulated radio: each method
 * keeps the plugin's state and drives the radio through the native methods of the host that serves it, and
 * every answer goes to the receiver through sendMessage. The singleton lives as long as the process; a host
 * attaches to it while it serves a radio, and with no host attached the methods do nothing.
 */
public final class KavuBlePlugin {
    private static final String RECEIVER = "BluetoothLEReceiver";
    private static final String METHOD = "OnBluetoothMessage";
    private static final KavuBlePlugin INSTANCE = new KavuBlePlugin();
    private static final Pattern ADDRESS = Pattern.compile("([0-9A-F]{2}:){5}[0-9A-F]{2}");

    private int host;
    private boolean initialized;
    private boolean enabled = true;
    private boolean paused;
    private final List<String> held = new ArrayList<>();

    private KavuBlePlugin() {}

    public static KavuBlePlugin getInstance() {
        return INSTANCE;
    }

    public void androidBluetoothInitialize(boolean asCentral, boolean asPeripheral) {
        int served;
        String answer;
        synchronized (this) {
            served = host;
            initialized = enabled;
            answer = enabled ? "Initialized" : "Error~Bluetooth is turned off";
        }
        if (served != 0) answerAfterStartup(served, answer);
    }

    public void androidBluetoothDeInitialize() {
        int served;
        synchronized (this) {
            served = host;
            initialized = false;
        }
        if (served == 0) return;
        // Links close without a report: the stack that would report them is gone.
        stopRadio(served);
        answerAfterStartup(served, "DeInitialized");
    }

    public void androidBluetoothEnable(boolean enable) {
        int served;
        synchronized (this) {
            served = host;
            enabled = enable;
        }
        if (!enable && served != 0) stopRadio(served);
    }

    public void androidBluetoothScanMode(int scanMode) {}

    public void androidBluetoothConnectionPriority(int connectionPriority) {}

    public synchronized void androidBluetoothPause(boolean isPaused) {
        paused = isPaused;
        if (isPaused) return;
        // Under the lock, so that held messages go out before any that come meanwhile.
        for (String message : held) sendMessage(RECEIVER, METHOD, message);
        held.clear();
    }

    public void androidBluetoothRequestMtu(String name, int mtu) {
        int served = readyHost();
        if (served != 0) requestMtu(served, name, mtu);
    }

    public void androidBluetoothScanForPeripheralsWithServices(String services, boolean rssiOnly, int recordType) {
        int served = readyHost();
        if (served != 0) startScan(served, services, rssiOnly);
    }

    public void androidBluetoothRetrieveListOfPeripheralsWithServices(String services) {
        int served = readyHost();
        if (served != 0) retrieveConnected(served, services);
    }

    public void androidBluetoothStopScan() {
        int served;
        synchronized (this) {
            served = host;
        }
        if (served != 0) stopScan(served);
    }

    public void androidBluetoothDisconnectAll() {
        int served = readyHost();
        if (served != 0) disconnectAll(served);
    }

    public void androidBluetoothConnectToPeripheral(String name) {
        // As Android's BluetoothAdapter.getRemoteDevice does with what is no address.
        if (!ADDRESS.matcher(name).matches())
            throw new IllegalArgumentException(name + " is not a valid Bluetooth address");
        int served = readyHost();
        if (served != 0) connect(served, name);
    }

    public void androidBluetoothDisconnectPeripheral(String name) {
        int served = readyHost();
        if (served != 0) disconnect(served, name);
    }

    public void androidReadCharacteristic(String name, String service, String characteristic) {
        int served = readyHost();
        if (served != 0) read(served, name, service, characteristic);
    }

    public void androidWriteCharacteristic(
            String name, String service, String characteristic, byte[] data, int length, boolean withResponse) {
        int served = readyHost();
        // Only the first length bytes of the array are written.
        byte[] written = Arrays.copyOf(data, Math.max(0, Math.min(length, data.length)));
        if (served != 0) write(served, name, service, characteristic, written, withResponse);
    }

    public void androidSubscribeCharacteristic(String name, String service, String characteristic) {
        int served = readyHost();
        if (served != 0) setNotifications(served, name, service, characteristic, true);
    }

    public void androidUnsubscribeCharacteristic(String name, String service, String characteristic) {
        int served = readyHost();
        if (served != 0) setNotifications(served, name, service, characteristic, false);
    }

    public void androidBluetoothLog(String text) {
        int served;
        synchronized (this) {
            served = host;
        }
        if (served != 0) log(served, text);
    }

    // Called by the host: it serves the plugin from now on, on a stack that starts afresh.
    synchronized void attach(int served) {
        host = served;
        initialized = false;
        enabled = true;
        paused = false;
        held.clear();
    }

    synchronized void detach(int served) {
        if (host == served) host = 0;
    }

    // Called by the host: whether radio work may start.
    synchronized boolean isReady() {
        return host != 0 && initialized && enabled;
    }

    // Called by the host with what the radio reports; dropped while not initialised.
    synchronized void answer(String message) {
        if (initialized) deliver(message);
    }

    // Called by the host with the stack's own answers, and by answer.
    synchronized void deliver(String message) {
        if (paused) {
            held.add(message);
            return;
        }
        sendMessage(RECEIVER, METHOD, message);
    }

    private synchronized int readyHost() {
        return isReady() ? host : 0;
    }

    // The host: after the stack's start-up time, it passes message to deliver.
    private static native void answerAfterStartup(int host, String message);
    private static native void stopRadio(int host);
    private static native void requestMtu(int host, String address, int mtu);
    private static native void startScan(int host, String services, boolean rssiOnly);
    private static native void retrieveConnected(int host, String services);
    private static native void stopScan(int host);
    private static native void disconnectAll(int host);
    private static native void connect(int host, String address);
    private static native void disconnect(int host, String address);
    private static native void read(int host, String address, String service, String characteristic);
    private static native void write(
            int host, String address, String service, String characteristic, byte[] data, boolean withResponse);
    private static native void setNotifications(
            int host, String address, String service, String characteristic, boolean enable);
    private static native void log(int host, String text);

    // The engine's send-message-by-name, as a device's engine offers it to plugins: queued for the main thread.
    static native void sendMessage(String receiver, String method, String message);
}
