package haxe.ds;

class ObjectMap<K:{}, V> extends boot.ListMap<K, V> {
	public function copy():ObjectMap<K, V> return copyTo(new ObjectMap<K, V>());
}
