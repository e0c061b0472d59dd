// The save record on Mono's BinaryFormatter, for the interoperability test.
//   SavePeer.exe write FILE LOCK PROCCES DAY DAILY MONEY   (lists: "1,2,3", "" empty, "null")
//   SavePeer.exe dump FILE                                 (one JSON line, as "bartender save dump")
using System;
using System.Globalization;
using System.IO;
using System.Linq;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;

[Serializable]
public class SaveData {
    public int[] drinksLockData;
    public int[] drinkProccesData;
    public int day;
    public int dailyCustomer;
    public int totalMoney;
}

// Binds the record by its class name alone, whatever module the stream names.
sealed class SaveDataBinder : SerializationBinder {
    public override Type BindToType(string assemblyName, string typeName) {
        if (typeName == "SaveData") return typeof(SaveData);
        throw new SerializationException("unexpected type " + typeName + " in " + assemblyName);
    }
}

public static class SavePeer {
    static int Number(string text) {
        return int.Parse(text, NumberStyles.AllowLeadingSign, CultureInfo.InvariantCulture);
    }

    static int[] List(string text) {
        if (text == "null") return null;
        if (text == "") return new int[0];
        return text.Split(',').Select(Number).ToArray();
    }

    static string Json(int[] values) {
        if (values == null) return "null";
        return "[" + string.Join(",", values.Select(v => v.ToString(CultureInfo.InvariantCulture))) + "]";
    }

    static BinaryFormatter Formatter() {
        return new BinaryFormatter { Binder = new SaveDataBinder() };
    }

    static void Write(string[] args) {
        var save = new SaveData {
            drinksLockData = List(args[2]),
            drinkProccesData = List(args[3]),
            day = Number(args[4]),
            dailyCustomer = Number(args[5]),
            totalMoney = Number(args[6]),
        };
        using (var stream = File.Create(args[1])) Formatter().Serialize(stream, save);
    }

    static void Dump(string path) {
        SaveData save;
        using (var stream = File.OpenRead(path)) save = (SaveData)Formatter().Deserialize(stream);
        Console.WriteLine("{\"drinksLockData\":" + Json(save.drinksLockData) +
                          ",\"drinkProccesData\":" + Json(save.drinkProccesData) +
                          ",\"day\":" + save.day + ",\"dailyCustomer\":" + save.dailyCustomer +
                          ",\"totalMoney\":" + save.totalMoney + "}");
    }

    public static int Main(string[] args) {
        if (args.Length == 7 && args[0] == "write") {
            Write(args);
            return 0;
        }
        if (args.Length == 2 && args[0] == "dump") {
            Dump(args[1]);
            return 0;
        }
        Console.Error.WriteLine("usage: SavePeer.exe write FILE LOCK PROCCES DAY DAILY MONEY | dump FILE");
        return 2;
    }
}
